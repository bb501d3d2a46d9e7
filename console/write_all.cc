#include "console/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/retry_interrupted.h"

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written =
        RetryInterrupted([&] { return write(fd, bytes.data(), bytes.size()); });
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written == 0) {
      errno = EIO;  // nothing taken and no reason given: treat as gone
      return false;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // An error or hang-up shows in poll() and then in the next write.
    pollfd out{fd, POLLOUT, 0};
    if (RetryInterrupted([&] { return poll(&out, 1, -1); }) < 0) return false;
  }
  return true;
}

#include "console/dos/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/dos/host_errors.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

bool IsNotAFile(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

OpenedFile OpenRegularFile(const std::string& hostPath, int flags,
                           bool lookedAt) {
  auto fail = [](int error) { return OpenedFile{error, -1}; };
  // Looked at before opening, as opening some devices already acts (a
  // tape rewinds, a modem line waits for its carrier).
  if (!lookedAt && IsNotAFile(hostPath))
    return fail(ErrorNumber::PathFileAccessError);
  int fd = RetryInterrupted([&] {
    return open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                0666);
  });
  if (fd < 0) {
    // A FIFO without a reader, or a socket, put there since the look.
    return fail(errno == ENXIO || errno == EISDIR
                    ? ErrorNumber::PathFileAccessError
                    : ErrorNumberOfErrno(errno));
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail(ErrorNumber::PathFileAccessError);
  }
  // O_NONBLOCK was there for the open alone.  F_SETFL changes only the
  // status flags (O_APPEND, O_NONBLOCK and the like) and leaves the
  // access mode alone, so the flags opened with say what to keep
  // without asking for them.
  if (RetryInterrupted([&] { return fcntl(fd, F_SETFL, flags); }) != 0) {
    int error = errno;
    close(fd);
    return fail(ErrorNumberOfErrno(error));
  }
  return {0, fd};
}

bool IsFolder(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

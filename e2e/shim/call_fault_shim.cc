// A call fault injector for the end-to-end tests, loaded with
// LD_PRELOAD beside the read faults: it makes one call of a named
// system call fail, as a signal (EINTR) or a failing disk would, and
// logs the order in which output files are synced and renamed.
//
//   RUNPLOT_CALL_FAULT  "CALL:ERRNO:N": the Nth call (1-based) of CALL
//                       fails with ERRNO; every other call goes
//                       through.  CALL is rename, fsync, unlink or
//                       flock; ERRNO is EINTR, EIO or ENOSPC.
//   RUNPLOT_CALL_LOG    a file: each fsync appends "fsync PATH" and each
//                       rename "rename FROM TO", PATH being the file the
//                       descriptor is open on.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum Call { Rename, Fsync, Unlink, Flock, CallCount };
const char* const CallNames[CallCount] = {"rename", "fsync", "unlink", "flock"};
std::atomic<int> CallsSeen[CallCount];

int ErrnoNamed(const std::string& name) {
  if (name == "EINTR") return EINTR;
  if (name == "EIO") return EIO;
  if (name == "ENOSPC") return ENOSPC;
  return 0;
}

// Counts the call; true, with errno set, when it is the one to fail.
bool Fails(Call call) {
  int seen = ++CallsSeen[call];
  const char* setting = std::getenv("RUNPLOT_CALL_FAULT");
  if (setting == nullptr) return false;
  std::string text = setting;
  size_t first = text.find(':');
  size_t second = text.find(':', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  if (text.substr(0, first) != CallNames[call]) return false;
  int error = ErrnoNamed(text.substr(first + 1, second - first - 1));
  if (error == 0 || std::atoi(text.c_str() + second + 1) != seen) return false;
  errno = error;
  return true;
}

void Log(const std::string& line) {
  const char* path = std::getenv("RUNPLOT_CALL_LOG");
  if (path == nullptr) return;
  using OpenFunction = int (*)(const char*, int, ...);
  static OpenFunction realOpen =
      reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  int fd = realOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string bytes = line + "\n";
  ssize_t ignored = write(fd, bytes.data(), bytes.size());
  (void)ignored;
  using CloseFunction = int (*)(int);
  static CloseFunction realClose =
      reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "close"));
  realClose(fd);
}

std::string PathOfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  ssize_t length = readlink(link, target, sizeof target - 1);
  return length < 0 ? std::string("?") : std::string(target, length);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  Log(std::string("rename ") + from + " " + to);
  if (Fails(Rename)) return -1;
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

int fsync(int fd) {
  Log("fsync " + PathOfDescriptor(fd));
  if (Fails(Fsync)) return -1;
  static auto real = Next<int (*)(int)>("fsync");
  return real(fd);
}

int unlink(const char* path) {
  if (Fails(Unlink)) return -1;
  static auto real = Next<int (*)(const char*)>("unlink");
  return real(path);
}

int flock(int fd, int operation) {
  if (Fails(Flock)) return -1;
  static auto real = Next<int (*)(int, int)>("flock");
  return real(fd, operation);
}

}  // extern "C"

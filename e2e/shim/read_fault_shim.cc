// A fault injector for the end-to-end tests, loaded into the program
// with LD_PRELOAD: it makes opening or reading one named file fail with
// EIO, as a failing disk or a network folder would, or makes its reads
// slow, as a slow network folder would.
//
//   RUNPLOT_FAULT_FILE  the file's name (its last path component)
//   RUNPLOT_FAULT_OPEN  N: the Nth and every later open of the file for
//                       reading fails (open, openat, fopen)
//   RUNPLOT_FAULT_READ  N: the Nth and every later read() of a
//                       descriptor open on the file fails
//   RUNPLOT_SLOW_READ   "MS,BYTES": every read() of the file first waits
//                       MS milliseconds and returns at most BYTES bytes
//   RUNPLOT_SLOW_OPEN   "NAME,MS": every open of a file or folder whose
//                       last path component is NAME (open, openat,
//                       fopen, opendir) first waits MS milliseconds, as
//                       a folder on a slow network drive does
//   RUNPLOT_FAULT_WRITE N: the Nth and every later write() of a
//                       descriptor open on the file fails with ENOSPC,
//                       as a disk that fills would
//
//   RUNPLOT_FAULT_FOLDER the folder's name (its last path component)
//   RUNPLOT_FAULT_ENTRY N: the Nth readdir() of a listing of the folder
//                       fails with EIO ("." and ".." count)
//   RUNPLOT_FAULT_STAT  an entry's name: examining it (fstatat, stat)
//                       fails with EIO
//   RUNPLOT_SLOW_STAT   N: every examination (fstatat) first waits N
//                       microseconds, in whichever thread makes it
//   RUNPLOT_HANG_STAT   an entry's name: examining it (fstatat) never
//                       returns, as on a network drive whose server
//                       has gone
//
// Opens for writing are never counted or failed: the tests fault the
// reading of a file and look at what its writing then leaves.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int TrackedDescriptors = 4096;

std::atomic<int> OpensSeen{0};
std::atomic<int> ReadsSeen{0};
std::atomic<bool> Tracked[TrackedDescriptors];

int Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::atoi(value);
}

// Whether the path's last component is name (none when name is null).
bool IsEntryNamed(const char* path, const char* name) {
  if (name == nullptr || path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash == nullptr ? path : slash + 1, name) == 0;
}

bool IsFaultedFile(const char* path) {
  return IsEntryNamed(path, std::getenv("RUNPLOT_FAULT_FILE"));
}

// Whether this open of the file is to fail; counts it.
bool OpenFails(const char* path, bool forReading) {
  if (!forReading || !IsFaultedFile(path)) return false;
  int from = Setting("RUNPLOT_FAULT_OPEN");
  int seen = ++OpensSeen;
  return from > 0 && seen >= from;
}

// Descriptors open on the faulted folder, and the entries read from it.
std::atomic<bool> TrackedFolders[TrackedDescriptors];
std::atomic<int> EntriesSeen{0};

bool IsFaultedFolder(const char* path) {
  return IsEntryNamed(path, std::getenv("RUNPLOT_FAULT_FOLDER"));
}

void Track(int fd, const char* path) {
  if (fd < 0 || fd >= TrackedDescriptors) return;
  Tracked[fd] = IsFaultedFile(path);
  TrackedFolders[fd] = IsFaultedFolder(path);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool ReadingFlags(int flags) { return (flags & O_ACCMODE) == O_RDONLY; }

bool ReadingMode(const char* mode) {
  return mode != nullptr && mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
}

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

// Slow opens (RUNPLOT_SLOW_OPEN).
bool LastComponentIs(const char* path, const char* name, size_t length) {
  const char* slash = std::strrchr(path, '/');
  const char* last = slash == nullptr ? path : slash + 1;
  return std::strlen(last) == length && std::strncmp(last, name, length) == 0;
}

void WaitIfSlowOpen(const char* path) {
  const char* setting = std::getenv("RUNPLOT_SLOW_OPEN");
  const char* comma = setting ? std::strchr(setting, ',') : nullptr;
  if (comma == nullptr || path == nullptr ||
      !LastComponentIs(path, setting, static_cast<size_t>(comma - setting)))
    return;
  long wait = std::atol(comma + 1);
  struct timespec pause = {wait / 1000, (wait % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

int OpenAt(int folder, const char* path, int flags, mode_t mode) {
  WaitIfSlowOpen(path);
  if (OpenFails(path, ReadingFlags(flags))) {
    errno = EIO;
    return -1;
  }
  using OpenAtFunction = int (*)(int, const char*, int, ...);
  static OpenAtFunction real = Next<OpenAtFunction>("openat");
  int fd = real(folder, path, flags, mode);
  Track(fd, path);
  return fd;
}

FILE* OpenStream(const char* name, const char* path, const char* mode) {
  WaitIfSlowOpen(path);
  if (OpenFails(path, ReadingMode(mode))) {
    errno = EIO;
    return nullptr;
  }
  using FopenFunction = FILE* (*)(const char*, const char*);
  FopenFunction real = Next<FopenFunction>(name);
  return real(path, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenAt(AT_FDCWD, path, flags, mode);
}

// With 64-bit file offsets the two are one function.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenAt(folder, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
  return OpenStream("fopen", path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  return OpenStream("fopen64", path, mode);
}

DIR* opendir(const char* path) {
  WaitIfSlowOpen(path);
  using OpendirFunction = DIR* (*)(const char*);
  static OpendirFunction real = Next<OpendirFunction>("opendir");
  // The C library opens the folder without the open() above.
  DIR* folder = real(path);
  if (folder != nullptr) Track(dirfd(folder), path);
  return folder;
}

ssize_t read(int fd, void* buffer, size_t count) {
  if (fd >= 0 && fd < TrackedDescriptors && Tracked[fd]) {
    int from = Setting("RUNPLOT_FAULT_READ");
    int seen = ++ReadsSeen;
    if (from > 0 && seen >= from) {
      errno = EIO;
      return -1;
    }
    long wait = 0;
    size_t most = 0;
    if (const char* slow = std::getenv("RUNPLOT_SLOW_READ");
        slow != nullptr && std::sscanf(slow, "%ld,%zu", &wait, &most) == 2) {
      struct timespec pause = {wait / 1000, (wait % 1000) * 1000000};
      while (nanosleep(&pause, &pause) != 0) {
      }
      if (most > 0 && count > most) count = most;
    }
  }
  using ReadFunction = ssize_t (*)(int, void*, size_t);
  static ReadFunction real = Next<ReadFunction>("read");
  return real(fd, buffer, count);
}

// RUNPLOT_FAULT_WRITE: a disk that fills.
ssize_t write(int fd, const void* buffer, size_t count) {
  if (fd >= 0 && fd < TrackedDescriptors && Tracked[fd]) {
    static std::atomic<int> writesSeen{0};
    int from = Setting("RUNPLOT_FAULT_WRITE");
    int seen = ++writesSeen;
    if (from > 0 && seen >= from) {
      errno = ENOSPC;
      return -1;
    }
  }
  using WriteFunction = ssize_t (*)(int, const void*, size_t);
  static WriteFunction real = Next<WriteFunction>("write");
  return real(fd, buffer, count);
}

// RUNPLOT_FAULT_ENTRY: a folder whose reading fails part way.
struct dirent* readdir(DIR* folder) {
  int fd = dirfd(folder);
  if (fd >= 0 && fd < TrackedDescriptors && TrackedFolders[fd]) {
    int from = Setting("RUNPLOT_FAULT_ENTRY");
    int seen = ++EntriesSeen;
    if (from > 0 && seen == from) {
      errno = EIO;
      return nullptr;
    }
  }
  using ReaddirFunction = struct dirent* (*)(DIR*);
  static ReaddirFunction real = Next<ReaddirFunction>("readdir");
  return real(folder);
}

struct dirent64* readdir64(DIR* folder) __attribute__((alias("readdir")));

// RUNPLOT_FAULT_STAT: an entry that cannot be examined; RUNPLOT_SLOW_STAT:
// a file server's round trip before each examination; RUNPLOT_HANG_STAT:
// a server that never answers.
int fstatat(int folder, const char* path, struct stat* info, int flags) {
  if (long wait = Setting("RUNPLOT_SLOW_STAT"); wait > 0) {
    struct timespec pause = {wait / 1000000, (wait % 1000000) * 1000};
    while (nanosleep(&pause, &pause) != 0) {
    }
  }
  if (IsEntryNamed(path, std::getenv("RUNPLOT_HANG_STAT"))) {
    for (;;) {
      struct timespec pause = {3600, 0};
      nanosleep(&pause, nullptr);
    }
  }
  if (IsEntryNamed(path, std::getenv("RUNPLOT_FAULT_STAT"))) {
    errno = EIO;
    return -1;
  }
  using FstatatFunction = int (*)(int, const char*, struct stat*, int);
  static FstatatFunction real = Next<FstatatFunction>("fstatat");
  return real(folder, path, info, flags);
}

int close(int fd) {
  if (fd >= 0 && fd < TrackedDescriptors) {
    Tracked[fd] = false;
    TrackedFolders[fd] = false;
  }
  using CloseFunction = int (*)(int);
  static CloseFunction real = Next<CloseFunction>("close");
  return real(fd);
}

}  // extern "C"

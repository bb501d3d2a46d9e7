// A slow or failing network folder for the end-to-end tests, loaded into
// the program with LD_PRELOAD: it slows down or fails the examination
// of a folder's entries (fstatat), whichever thread examines them.
//
//   RUNPLOT_EXAMINATION_DELAY_US  N: every examination first waits N us
//   RUNPLOT_EXAMINATION_FAULT     a name: its examination fails with EIO
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using FstatatFunction = int (*)(int, const char*, struct stat*, int);

// Delays, then says whether the examination of the name is to fail.
bool DelayedThenFails(const char* path) {
  if (const char* delay = std::getenv("RUNPLOT_EXAMINATION_DELAY_US")) {
    long us = std::atol(delay);
    struct timespec pause = {us / 1'000'000, (us % 1'000'000) * 1000};
    while (nanosleep(&pause, &pause) != 0) {
    }
  }
  const char* failing = std::getenv("RUNPLOT_EXAMINATION_FAULT");
  return failing != nullptr && path != nullptr &&
         std::strcmp(path, failing) == 0;
}

int Examine(const char* name, int folder, const char* path, struct stat* info,
            int flags) {
  if (DelayedThenFails(path)) {
    errno = EIO;
    return -1;
  }
  auto real = reinterpret_cast<FstatatFunction>(dlsym(RTLD_NEXT, name));
  return real(folder, path, info, flags);
}

}  // namespace

extern "C" {

int fstatat(int folder, const char* path, struct stat* info, int flags) {
  return Examine("fstatat", folder, path, info, flags);
}

// The same call under its large-file name; on 64-bit systems the two
// structures are one.
int fstatat64(int folder, const char* path, struct stat64* info, int flags) {
  return Examine("fstatat64", folder, path,
                 reinterpret_cast<struct stat*>(info), flags);
}

}  // extern "C"

// A slow or failing network folder for the end-to-end tests, loaded into
// the program with LD_PRELOAD: it slows down or fails the examination
// of a folder's entries (fstatat), whichever thread examines them, or
// the reading of folders.
//
//   RUNPLOT_EXAMINATION_DELAY_US  N: every examination first waits N us
//   RUNPLOT_EXAMINATION_FAULT     a name: its examination fails with EIO
//   RUNPLOT_FOLDER_READ_FAULT     N: once the program has read N entries
//                                 of folders, reading one fails with EIO
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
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

std::atomic<long> EntriesRead{0};

template <typename Entry>
Entry* ReadEntry(const char* name, DIR* folder) {
  const char* fault = std::getenv("RUNPLOT_FOLDER_READ_FAULT");
  if (fault != nullptr && EntriesRead >= std::atol(fault)) {
    errno = EIO;
    return nullptr;
  }
  using Function = Entry* (*)(DIR*);
  Entry* entry = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name))(folder);
  if (entry != nullptr) ++EntriesRead;
  return entry;
}

}  // namespace

extern "C" {

struct dirent* readdir(DIR* folder) {
  return ReadEntry<struct dirent>("readdir", folder);
}

struct dirent64* readdir64(DIR* folder) {
  return ReadEntry<struct dirent64>("readdir64", folder);
}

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

// A network folder's latency for the benchmarks, loaded with LD_PRELOAD:
// every examination of an entry (fstatat) first waits 1 ms, as a round
// trip to a file server does, in whichever thread makes it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

constexpr long LatencyNs = 1'000'000;

template <typename Info>
int AfterLatency(const char* name, int folder, const char* path, Info* info,
                 int flags) {
  struct timespec pause = {0, LatencyNs};
  while (nanosleep(&pause, &pause) != 0) {
  }
  using Function = int (*)(int, const char*, Info*, int);
  static Function real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  return real(folder, path, info, flags);
}

}  // namespace

extern "C" {

int fstatat(int folder, const char* path, struct stat* info, int flags) {
  return AfterLatency("fstatat", folder, path, info, flags);
}

int fstatat64(int folder, const char* path, struct stat64* info, int flags) {
  return AfterLatency("fstatat64", folder, path, info, flags);
}

}  // extern "C"

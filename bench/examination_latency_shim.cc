// A network folder's latency for the benchmarks, loaded with LD_PRELOAD:
// every examination of an entry (fstatat) first waits 1 ms, as a round
// trip to a file server does, in whichever thread makes it.  It uses
// nothing of the C++ library, and is linked without it, so that loading
// it adds no start-up cost to the process it measures.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

constexpr long LatencyNs = 1'000'000;

// A sleep ends up to the thread's timer slack late (50 us by default),
// which would make each modelled round trip 5% longer than the 1 ms the
// limits are figured with.  Threads inherit the value of the thread that
// starts them, so setting it before main covers every thread.
[[maybe_unused]] const int ExactSleeps = prctl(PR_SET_TIMERSLACK, 1UL);

template <typename Info>
using StatFunction = int (*)(int, const char*, Info*, int);

// Looked up before main, while one thread runs.
const auto RealFstatat =
    reinterpret_cast<StatFunction<struct stat>>(dlsym(RTLD_NEXT, "fstatat"));
const auto RealFstatat64 = reinterpret_cast<StatFunction<struct stat64>>(
    dlsym(RTLD_NEXT, "fstatat64"));

void Wait() {
  struct timespec pause = {0, LatencyNs};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

}  // namespace

extern "C" {

int fstatat(int folder, const char* path, struct stat* info, int flags) {
  Wait();
  return RealFstatat(folder, path, info, flags);
}

int fstatat64(int folder, const char* path, struct stat64* info, int flags) {
  Wait();
  return RealFstatat64(folder, path, info, flags);
}

}  // extern "C"

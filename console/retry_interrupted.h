// Retrying a system call that a signal interrupted.
#pragma once

#include <cerrno>
#include <type_traits>

// Calls `call` again for as long as it fails with EINTR, and returns its
// last result: -1 (or a null pointer) with errno set on any other
// failure.  Every interruptible call of the program goes through here,
// close() aside: its descriptor is gone whatever it returns, so EINTR
// from it counts as closed and it is never called again.  Holds no lock
// and allocates nothing, so a signal handler may use it.
template <typename Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    auto result = call();
    bool failed;
    if constexpr (std::is_pointer_v<decltype(result)>) {
      failed = result == nullptr;
    } else {
      failed = result == -1;
    }
    if (!failed || errno != EINTR) return result;
  }
}

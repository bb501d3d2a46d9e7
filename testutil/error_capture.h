// The run-time error an action raises, for tests of error numbers.
#pragma once

#include <functional>

#include "console/run_error.h"

// The error number the action raised, 0 when it raised none.
inline int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.Code;
  }
  return 0;
}

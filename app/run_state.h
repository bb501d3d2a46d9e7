// The run state: the values the stages share for the whole run.  Texts
// are code page 437 and start empty; the counters start at 0.
#pragma once

#include <cstdint>
#include <string>

struct RunState {
  std::string ScreenTitle;
  std::string WorkDir;
  std::string SearchDir;
  std::string DrawingExt;
  std::string ListFile;
  // Held in 32 bits: the list file has no length limit, and a 16-bit
  // count would overflow past 32,767 drawings.  Its texts below that are
  // the same.
  int32_t DrawingCount = 0;
  // Single precision, holding whole numbers.
  float BatchCount = 0;
};

// The one run state; tests start a run afresh with State = {}.
extern RunState State;

/*
 * Compares change counts and nanosecond times held in the caller's FramePacer; only the clock
 * function asks the system.
 */
#include "console/terminal/frame_pacing.h"

#include <time.h>

bool FrameDue(const FramePacer& pacer, uint64_t changes, int64_t now) {
  return changes != pacer.ShownChanges &&
         now - pacer.ShownAt >= FrameIntervalNs;
}

void FrameShown(FramePacer& pacer, uint64_t changes, int64_t now) {
  pacer.ShownChanges = changes;
  pacer.ShownAt = now;
}

void WaitEnded(FramePacer& pacer, uint64_t changes, int64_t now) {
  // An undrawn change leaves ShownAt alone, so its frame is not put off.
  if (changes == pacer.ShownChanges) pacer.ShownAt = now;
}

int64_t CoarseClockNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

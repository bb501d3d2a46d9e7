// When to draw while the program works.
//
// Frames are drawn before a wait, a tone or a child program; long work
// in between asks DrawFrameIfDue (terminal.h), which draws only when the
// model changed and the terminal is older than FrameIntervalNs, so that
// progress shows at a bounded rate without slowing the work.  The clock
// is CLOCK_MONOTONIC_COARSE, read without a system call and only while
// changes wait to be shown.
#pragma once

#include <cstdint>

// 25 frames a second: progress reads as movement, and the frames of a
// long search cost a fraction of a millisecond a second.
constexpr int64_t FrameIntervalNs = 40'000'000;

struct FramePacer {
  uint64_t ShownChanges = 0;  // the model's change count when last shown
  int64_t ShownAt = 0;        // the last moment it was known up to date, ns
};

// Whether a frame is due at the time now (ns) for a model whose change
// count is changes.
bool FrameDue(const FramePacer& pacer, uint64_t changes, int64_t now);

// The model with that change count has just been drawn.
void FrameShown(FramePacer& pacer, uint64_t changes, int64_t now);

// The program waited (for a key, for a tone) with the screen drawn: if
// nothing changed since, the terminal is up to date as of now.
void WaitEnded(FramePacer& pacer, uint64_t changes, int64_t now);

// CLOCK_MONOTONIC_COARSE in nanoseconds.
int64_t CoarseClockNs();

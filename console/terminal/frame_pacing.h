// When to draw while the program works.
//
// The terminal layer draws the screen model when the program is about
// to wait for a key, before a tone and before a child program.  Between
// those moments long work (a folder listing, a file read or written
// record by record) asks DrawIfDue (terminal.h) before each system call
// that may block and at a bounded rate inside long loops, and a frame is
// drawn when the model has changed and the terminal has been up to date
// for no later than FrameIntervalNs ago.  A wait for a key keeps the
// terminal up to date while it lasts, so work that follows a wait and
// reaches the next one within the interval draws exactly the frames it
// always did.
//
// The clock is CLOCK_MONOTONIC_COARSE, which the vDSO answers without a
// system call (a few nanoseconds; 4 ms resolution on common kernels),
// and DrawIfDue reads it only while changes wait to be shown.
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

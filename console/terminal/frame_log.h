// A record of the frames the program shows, for measuring the terminal
// layer: when RUNPLOT_FRAME_LOG names a file, every moment the program
// is about to wait for a key (and its end) and every frame drawn while
// it works (frame_pacing.h) appends the whole screen model to it.  Off
// otherwise, at the cost of one check.
//
// The log stands for a user who reads each screen before typing on, so
// with keys typed ahead (a scripted run) each wait still gives a frame,
// and counts as drawn.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/pc/screen.h"

enum class FrameCause : uint8_t {
  Wait,      // about to wait for a key, or the end
  Working,   // drawn while the program works
  Blocking,  // drawn before a call that may block (DrawBeforeBlocking)
};

struct FrameRecord {
  ScreenModel Model;
  uint64_t KeysDelivered = 0;  // keys the program had read at that moment
  FrameCause Cause = FrameCause::Wait;
};

// Appends the screen model; true when the log is on.
bool RecordFrame(FrameCause cause = FrameCause::Wait);

// Reads a whole log; empty when the file cannot be read.
std::vector<FrameRecord> ReadFrameLog(const std::string& path);

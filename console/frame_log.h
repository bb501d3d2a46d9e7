// A record of the frames the program shows, for measuring the terminal
// layer: when RUNPLOT_FRAME_LOG names a file, every moment the program
// is about to wait for a key (and its end) appends the whole screen
// model to it.  Off otherwise, at the cost of one check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"

struct FrameRecord {
  ScreenModel Model;
  uint64_t KeysDelivered = 0;  // keys the program had read at that moment
};

void RecordFrame();

// Reads a whole log; empty when the file cannot be read.
std::vector<FrameRecord> ReadFrameLog(const std::string& path);

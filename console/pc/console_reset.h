// The whole PC model and its host back at their start-up state, for a
// test's set-up or a fresh run in the same process.  The DOS services
// keep their own state (channels, holds) and have their own reset.
#pragma once

#include "console/host.h"

// What a fresh console starts with.
struct ConsoleStart {
  const ConsoleHost* Host = nullptr;  // installed; the null host when none
  bool SimulatedTones = false;        // tone.h's simulated clock
};

// A blank screen, an empty keyboard buffer, a silent speaker on the clock
// asked for, and the host installed.
void ResetConsole(const ConsoleStart& start = {});

// The whole PC model back at its start-up state, for a test's set-up or
// a fresh run in the same process.
#pragma once

// A blank screen, an empty keyboard buffer and a silent speaker on the
// real clock (tests then pick the simulated one).
void ResetConsole();

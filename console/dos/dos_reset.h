// The DOS services back at their start-up state, for a test's end.
#pragma once

// Closes every channel (buffers written), lets go of every hold, and
// forgets what was kept: the folders' listings, the DOSBox
// configuration read, the last listing's names and the command tail.
void ResetDosServices();

// What the program says of its drives on standard error: the listing of
// --show-drives, and the notes at the end of a run.
#pragma once

#include <string_view>

// Prints each drive with its host folder and where it came from; 0, or
// 1 when the DOSBox configuration cannot be used (the message says why),
// or 61 or 57 when standard output does not take the listing.
int ShowDrives();

// At the end of a run: that a drive the run needed is not mapped (the
// drive of the failed file's DOS name, errorDosPath, or of DRAWINGS),
// the configuration's warnings, and which found file gave the drives.
void ReportDrives(std::string_view errorDosPath);

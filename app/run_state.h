// The run state: the values the stages share for the whole run.  Texts
// are code page 437 and start empty; the counters start at 0.
#pragma once

#include <cstdint>
#include <string>

extern std::string ScreenTitle;
extern std::string WorkDir;
extern std::string SearchDir;
extern std::string DrawingExt;
extern std::string ListFile;
// Held in 32 bits: the list file has no length limit, and a 16-bit count
// would overflow past 32,767 drawings.  Its texts below that are the same.
extern int32_t DrawingCount;
// Single precision, holding whole numbers.
extern float BatchCount;

// Back to the start values (program start and tests).
void ResetRunState();

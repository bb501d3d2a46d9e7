// output/: the output files: the batch file and the plot script.
//
// The batch file stage: writes PRT.BAT into WorkDir from the list file,
// one CAD run per drawing, so that the DOS side can plot unattended.
#pragma once

#include <cstdint>

#include "stages/run_settings.h"
#include "stages/search_result.h"

struct BatchResult {
  // The editor's count, less one per drawing queued: each entry shows it
  // as the drawings still to do.  32 bits, as the list file has no
  // length limit; below 32,768 its texts are those of a 16-bit count.
  int32_t DrawingCount = 0;
  // The drawings queued, in single precision (whole numbers).
  float BatchCount = 0;
};

// Draws the status screen, writes "CLS" and six lines per drawing of the
// search's list file until it ends or holds an empty or one-blank
// record, counts DrawingCount down and BatchCount up per drawing, and
// leaves the status screen showing with the cursor hidden.  Every "%"
// of a name or folder is written as "%%", which DOS reads as one; a name
// or folder holding "<", ">" or "|" is error 64 "Bad file name", and the
// old batch file then stays as it was.
BatchResult WriteBatchFile(const RunSettings& settings,
                           const SearchResult& search, int32_t drawingCount);

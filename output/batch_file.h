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

// Writes the batch file from the search's list file, up to its first
// blank record (empty or one blank), and leaves the status screen
// showing.  Names reach the file as DOS must read them ("%" doubled).
// Each drawing's name must open, on the DOS side, the drawing listed
// under it (drawing_names.h): the folder is read afresh once for that.
// A name DOS would read as a redirection, a pipe or a device is error
// 64.  Any failure once the batch file is begun leaves it empty.
BatchResult WriteBatchFile(const RunSettings& settings,
                           const SearchResult& search, int32_t drawingCount);

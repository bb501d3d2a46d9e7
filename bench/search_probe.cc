// The drawing search alone, as one process: the built-in
// "DIR ... | SORT > tmp." and the parse of the listing into QUE, on the
// host folder given as the only argument (mapped as drive C:).  The
// current directory receives TMP and QUE.
#include <cstdio>
#include <cstdlib>

#include "app/run_state.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/run_error.h"
#include "console/tone.h"
#include "drawlist/drawing_search.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: search_probe HOST-FOLDER\n");
    return 2;
  }
  setenv("RUNPLOT_DRIVE_C", argv[1], 1);
  setenv("DRAWINGS", "C:\\", 1);
  unsetenv("COMSPEC");
  UseSimulatedToneClock(true);
  QueueKey(Keys::Enter);  // keep the default folder
  try {
    SearchDrawings();
  } catch (const RunTimeError& error) {
    return error.Code;
  }
  return 0;
}

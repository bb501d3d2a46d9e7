// The drawing search alone, as one process: the built-in
// "DIR ... | SORT > tmp." and the parse of the listing into QUE, on the
// host folder given as the first argument (mapped as drive C:).  The
// current directory receives TMP and QUE.
//
// With --terminal the search runs on the terminal that standard output
// is, drawing as the program does; --no-pacing then leaves out the
// frames drawn while it works, for measuring what they cost.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/dos/dos_path.h"
#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_host.h"
#include "drawlist/drawing_search.h"

int main(int argc, char** argv) {
  bool terminal = false, pacing = true;
  for (int i = 2; i < argc; ++i) {
    terminal = terminal || std::strcmp(argv[i], "--terminal") == 0;
    pacing = pacing && std::strcmp(argv[i], "--no-pacing") != 0;
  }
  if (argc < 2) {
    std::fprintf(
        stderr, "usage: search_probe HOST-FOLDER [--terminal [--no-pacing]]\n");
    return 2;
  }
  setenv("RUNPLOT_DRIVE_C", argv[1], 1);
  setenv("DRAWINGS", "C:\\", 1);
  unsetenv("COMSPEC");
  UseSimulatedToneClock(true);
  if (terminal) {
    if (int status = StartHost()) return status;
    SetFramePacing(pacing);
  }
  QueueKey(Keys::Enter);  // keep the default folder
  int status = 0;
  try {
    // The stage's view of the folders, as the main sequence gives it.
    FolderView view;
    SearchDrawings(ReadRunSettings());
  } catch (const RunTimeError& error) {
    status = error.Code;
  }
  StopHost();
  return status;
}

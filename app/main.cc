// runplot: prepares an unattended plotting run of CAD drawings.

#include <cstring>
#include <new>

#include "app/main_sequence.h"
#include "app/program_info.h"
#include "console/environment.h"
#include "console/frame_log.h"
#include "console/run_error.h"
#include "console/show_keys.h"
#include "console/terminal.h"

namespace {

// Runs the stages and turns every way out of them into an exit status.
int RunProgram() {
  try {
    try {
      RunMainSequence();
    } catch (const std::bad_alloc&) {
      RaiseError(7);
    }
  } catch (const ProgramEnd& end) {
    return end.Status;
  } catch (const RunTimeError& error) {
    return ReportRunError(error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Options count only as the sole argument; anything else is the
  // command tail, a DOS file name.
  if (argc == 2) {
    if (std::strcmp(argv[1], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      PrintVersion();
      return 0;
    }
    if (std::strcmp(argv[1], "--show-keys") == 0) return RunShowKeys();
  }
  SetCommandArguments(argc, argv);
  if (int status = StartHost()) return status;
  int status = RunProgram();
  RecordFrame();
  StopHost();
  return status;
}

#include "console/terminal/terminal_host.h"

#include <unistd.h>

#include <cstdlib>

#include "console/terminal/background_query.h"
#include "console/terminal/host_input.h"
#include "console/terminal/host_program.h"
#include "console/terminal/terminal.h"

namespace {

// Each entry is the input loop's, the drawing's or the host program
// runner's.
constexpr ConsoleHost TerminalHostTable = {
    .FetchKeys = ReadHostKeys,
    .FetchTypedAhead = ReadTypedAhead,
    .Draw = DrawScreen,
    .DrawIfDue = DrawFrameIfDue,
    .DrawBeforeBlocking = DrawUnshown,
    .AboutToWaitForKey = FrameBeforeKeyWait,
    .DoneWaiting = PaceFromWaitEnd,
    .TypedWhileWorking = LookWhileWorking,
    .AwaitWork = WaitOnWork,
    .RunProgram = RunHostProgram,
};

}  // namespace

const ConsoleHost& TerminalHost() { return TerminalHostTable; }

int StartHost() {
  if (TerminalStarted()) return 0;
  BackgroundAnswers answers;
  if (int status = StartTerminal(answers)) return status;
  InstallHost(&TerminalHostTable);
  AttachHostInput(STDIN_FILENO, !InputRedirected());
  TakeEarlyInput(answers.Keys);
  AwaitLateAnswers(answers.Late);
  if (std::atexit([] { StopHost(); }) != 0) {
    // Nothing more to do: main's own StopHost still gives the terminal
    // back on every return through it.
  }
  return 0;
}

int StopHost() {
  if (!TerminalStarted()) return 0;
  int screenError = StopTerminal();
  DetachHostInput();
  InstallHost(nullptr);
  return screenError;
}

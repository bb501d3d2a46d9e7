// The terminal host's table for the PC model (host.h): each entry is
// the input loop's, the drawing's or the host program runner's.
#include "console/host.h"
#include "console/terminal/host_input.h"
#include "console/terminal/host_program.h"
#include "console/terminal/terminal.h"

const ConsoleHost& TerminalHost() {
  static const ConsoleHost host = {
      .FetchKeys = FetchHostKeys,
      .FetchTypedAhead = FetchTypedAhead,
      .Draw = DrawScreen,
      .DrawIfDue = DrawWhileWorking,
      .DrawBeforeBlocking = DrawBeforeBlocking,
      .AboutToWaitForKey = AboutToWaitForKey,
      .DoneWaiting = DoneWaiting,
      .BreakTyped = BreakTypedWhileWorking,
      .AwaitWork = AwaitWork,
      .RunProgram = RunHostProgram,
  };
  return host;
}

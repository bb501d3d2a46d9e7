// The terminal host behind the PC model's host interface: each call goes
// to the input loop, the drawing or the host program runner.
#include "console/host.h"
#include "console/terminal/host_input.h"
#include "console/terminal/host_program.h"
#include "console/terminal/terminal.h"

namespace {

class Terminal final : public ConsoleHost {
 public:
  bool FetchKeys(bool wait) override { return FetchHostKeys(wait); }
  void FetchTypedAhead() override { ::FetchTypedAhead(); }
  void Draw() override { DrawScreen(); }
  void DrawIfDue() override { ::DrawIfDue(); }
  void DrawBeforeBlocking() override { ::DrawBeforeBlocking(); }
  void AboutToWaitForKey() override { ::AboutToWaitForKey(); }
  void DoneWaiting() override { ::DoneWaiting(); }
  HostProgramEnd RunProgram(
      const std::string& program,
      const std::vector<std::string>& arguments) override {
    return RunHostProgram(program, arguments);
  }
};

}  // namespace

ConsoleHost& TerminalHost() {
  static Terminal host;
  return host;
}

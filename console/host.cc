#include "console/host.h"

namespace {

// No host: nothing is shown and no key comes, so a wait for one ends
// the run with "Input past end of file".
class NullHost final : public ConsoleHost {
 public:
  bool FetchKeys(bool) override { return false; }
  void FetchTypedAhead() override {}
  void Draw() override {}
  void DrawIfDue() override {}
  void DrawBeforeBlocking() override {}
  void AboutToWaitForKey() override {}
  void DoneWaiting() override {}
  HostProgramEnd RunProgram(const std::string&,
                            const std::vector<std::string>&) override {
    return HostProgramEnd::CannotStart;
  }
};

NullHost TheNullHost;
ConsoleHost* Active = &TheNullHost;

}  // namespace

ConsoleHost& ActiveHost() { return *Active; }

void InstallHost(ConsoleHost* host) {
  Active = host != nullptr ? host : &TheNullHost;
}

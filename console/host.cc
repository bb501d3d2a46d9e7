#include "console/host.h"

namespace {

// No host: nothing is shown and no key comes, so a wait for one ends
// the run with "Input past end of file".
const ConsoleHost NullHost = {
    .FetchKeys = [](bool) { return false; },
    .FetchTypedAhead = [] {},
    .Draw = [] {},
    .DrawIfDue = [] {},
    .DrawBeforeBlocking = [] {},
    .AboutToWaitForKey = [] {},
    .DoneWaiting = [] {},
    .RunProgram =
        [](const std::string&, const std::vector<std::string>&) {
          return HostProgramEnd::CannotStart;
        },
};

const ConsoleHost* Active = &NullHost;

}  // namespace

const ConsoleHost& ActiveHost() { return *Active; }

void InstallHost(const ConsoleHost* host) {
  Active = host != nullptr ? host : &NullHost;
}

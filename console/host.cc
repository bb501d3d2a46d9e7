#include "console/host.h"

#include <poll.h>

#include "console/retry_interrupted.h"

namespace {

KeysWhileWorking AwaitWorkWithoutKeys(int fd) {
  pollfd ready = {fd, POLLIN, 0};
  RetryInterrupted([&] { return poll(&ready, 1, -1); });
  KeysWhileWorking look;
  look.WorkDone = true;
  return look;
}

// No host: nothing is shown and no key comes, so a wait for one ends
// the run with "Input past end of file".
const ConsoleHost NullHost = {
    .FetchKeys =
        [](bool, bool) {
          HostKeys none;
          none.Ended = true;
          return none;
        },
    .FetchTypedAhead = [] { return HostKeys{}; },
    .Draw = [] {},
    .DrawIfDue = [] {},
    .DrawBeforeBlocking = [] {},
    .AboutToWaitForKey = [] {},
    .DoneWaiting = [] {},
    .TypedWhileWorking = [](bool) { return KeysWhileWorking{}; },
    .AwaitWork = AwaitWorkWithoutKeys,
    .RunProgram =
        [](const std::string&, const std::vector<std::string>&) {
          return HostProgramEnd::CannotStart;
        },
};

// The host installed, the null host when none is.
const ConsoleHost* InstalledHost = &NullHost;

}  // namespace

const ConsoleHost& ActiveHost() { return *InstalledHost; }

void InstallHost(const ConsoleHost* host) {
  InstalledHost = host != nullptr ? host : &NullHost;
}

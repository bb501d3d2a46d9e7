#include "console/host.h"

#include <poll.h>

#include "console/retry_interrupted.h"

namespace {

bool AwaitWorkWithoutKeys(int fd) {
  pollfd ready = {fd, POLLIN, 0};
  RetryInterrupted([&] { return poll(&ready, 1, -1); });
  return true;
}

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
    .BreakTyped = [](bool) { return false; },
    .AwaitWork = AwaitWorkWithoutKeys,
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

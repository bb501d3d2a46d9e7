#include "testutil/fake_host.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"

namespace {

FakeHost* Installed = nullptr;

}  // namespace

void FakeHost::Install() {
  static const ConsoleHost table = {
      .FetchKeys = FetchKeys,
      .FetchTypedAhead = FetchTypedAhead,
      .Draw = Draw,
      .DrawIfDue = [] {},
      .DrawBeforeBlocking = Draw,
      .AboutToWaitForKey = [] { ++Installed->Waits; },
      .DoneWaiting = [] {},
      .BreakTyped = BreakTyped,
      .AwaitWork = AwaitWork,
      .RunProgram = RunProgram,
  };
  Installed = this;
  InstallHost(&table);
}

void FakeHost::Remove() {
  if (Installed != this) return;
  Installed = nullptr;
  InstallHost(nullptr);
}

void FakeHost::Type(std::string_view key, bool pasted) {
  Typed.push_back({std::string(key), pasted});
}

bool FakeHost::FetchKeys(bool) {
  bool any = !Installed->Typed.empty();
  FetchTypedAhead();
  return any;
}

void FakeHost::FetchTypedAhead() {
  for (const TypedKey& key : Installed->Typed)
    if (!OfferTerminalKey(key.Text, key.Pasted)) FullBufferBeep();
  Installed->Typed.clear();
}

bool FakeHost::BreakTyped(bool) {
  std::vector<TypedKey>& typed = Installed->Typed;
  bool breakTyped = false;
  for (size_t i = 0; i < typed.size();) {
    if (typed[i].Text == Keys::CtrlC) {
      typed.erase(typed.begin() + static_cast<std::ptrdiff_t>(i));
      breakTyped = true;
    } else {
      ++i;
    }
  }
  FetchTypedAhead();
  return TakeTypedBreak() || breakTyped;
}

bool FakeHost::AwaitWork(int fd) {
  if (BreakTyped(true)) return false;
  pollfd ready = {fd, POLLIN, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
  return true;
}

void FakeHost::Draw() {
  Installed->Frames.push_back(Screen);
  for (const SoundRequest& sound : TakeSoundRequests())
    Installed->Sounds.push_back(sound);
}

HostProgramEnd FakeHost::RunProgram(const std::string& program,
                                    const std::vector<std::string>& arguments) {
  Installed->Programs.push_back(program);
  // Only a program named by its full path, as the terminal host runs.
  if (!program.starts_with('/')) return HostProgramEnd::CannotStart;
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(),
                  environ) != 0)
    return HostProgramEnd::CannotStart;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return HostProgramEnd::Ran;
}

/*
 * Answers the console's host calls from memory: typed keys wait in one list until a fetch empties
 * it, and each draw stores the screen with its sounds. The table holds plain functions that get no
 * object, so they reach the fake through one shared pointer. Table sets that pointer and has to
 * run before any call through the table; Remove clears it.
 */
#include "testutil/fake_host.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/pc/key_codes.h"
#include "console/retry_interrupted.h"

namespace {

FakeHost* Installed = nullptr;

}  // namespace

const ConsoleHost FakeHost::HostTable = {
    .FetchKeys = FetchKeys,
    .FetchTypedAhead = FetchTypedAhead,
    .Draw = Draw,
    .DrawIfDue = [] {},
    .DrawBeforeBlocking = Draw,
    .AboutToWaitForKey = [] { ++Installed->Waits; },
    .DoneWaiting = [] {},
    .TypedWhileWorking = TypedWhileWorking,
    .AwaitWork = AwaitWork,
    .RunProgram = RunProgram,
};

const ConsoleHost* FakeHost::Table() {
  Installed = this;
  return &HostTable;
}

void FakeHost::Remove() {
  // When another fake has taken over since, its pointer and its host stay in place.
  if (Installed != this) return;
  Installed = nullptr;
  InstallHost(nullptr);
}

void FakeHost::Type(std::string_view key, bool pasted) {
  Typed.push_back({std::string(key), pasted});
}

HostKeys FakeHost::FetchKeys(bool, bool) {
  HostKeys came = FetchTypedAhead();
  // Nothing typed: as no host, no key can come.
  came.Ended = came.Keys.empty();
  return came;
}

HostKeys FakeHost::FetchTypedAhead() {
  HostKeys came;
  for (const TypedKey& key : Installed->Typed)
    came.Keys.emplace_back(key.Text, key.Pasted, true);
  // Emptied so that a key is handed over once.
  Installed->Typed.clear();
  return came;
}

KeysWhileWorking FakeHost::TypedWhileWorking(bool now) {
  KeysWhileWorking look;
  if (!now) return look;
  look.Looked = true;
  std::vector<TypedKey>& typed = Installed->Typed;
  // The index moves only past a key that stays, since an erase slides the next one into its place:
  // with Ctrl+C, Ctrl+C, A both breaks go at index 0.
  for (size_t i = 0; i < typed.size();) {
    if (typed[i].Text == Keys::CtrlC) {
      typed.erase(typed.begin() + static_cast<std::ptrdiff_t>(i));
      look.BreakTyped = true;
    } else {
      ++i;
    }
  }
  // Fetched after the loop, so that a Ctrl+C already reported as a break is not handed over as a
  // key too.
  look.Came = FetchTypedAhead();
  return look;
}

KeysWhileWorking FakeHost::AwaitWork(int fd) {
  KeysWhileWorking look = TypedWhileWorking(true);
  // A break returns before the wait, which has no time limit.
  if (look.BreakTyped) return look;
  pollfd ready = {fd, POLLIN, 0};
  RetryInterrupted([&] { return poll(&ready, 1, -1); });
  look.WorkDone = true;
  return look;
}

void FakeHost::Draw() {
  Installed->Frames.push_back(ScreenContents());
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
  // The pointers lead into the strings of words, which therefore must not change until the spawn;
  // the null ends the array.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(),
                  environ) != 0)
    return HostProgramEnd::CannotStart;
  int status = 0;
  // Reaps the child. Its exit status is not looked at, so a program that fails still counts as
  // Ran.
  RetryInterrupted([&] { return waitpid(child, &status, 0); });
  return HostProgramEnd::Ran;
}

#include "testutil/fake_host.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/pc/keyboard.h"

void FakeHost::Type(std::string_view key, bool pasted) {
  Typed.push_back({std::string(key), pasted});
}

bool FakeHost::FetchKeys(bool) {
  bool any = !Typed.empty();
  FetchTypedAhead();
  return any;
}

void FakeHost::FetchTypedAhead() {
  for (const TypedKey& key : Typed)
    if (!OfferTerminalKey(key.Text, key.Pasted)) FullBufferBeep();
  Typed.clear();
}

void FakeHost::Draw() {
  Frames.push_back(Screen);
  for (const SoundRequest& sound : TakeSoundRequests()) Sounds.push_back(sound);
}

HostProgramEnd FakeHost::RunProgram(const std::string& program,
                                    const std::vector<std::string>& arguments) {
  Programs.push_back(program);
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

#include "testutil/fake_host.h"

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
                                    const std::vector<std::string>&) {
  Programs.push_back(program);
  return HostProgramEnd::CannotStart;
}

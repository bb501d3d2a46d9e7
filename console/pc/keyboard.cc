#include "console/pc/keyboard.h"

#include <algorithm>
#include <deque>

#include "console/host.h"
#include "console/pc/key_codes.h"
#include "console/run_error.h"

namespace {

// A key as the buffer holds it: a key text has two bytes at the most,
// so a full buffer stays a few pages.
struct BufferedKey {
  char Text[2] = {};
  uint8_t Length = 0;
  bool Pasted = false;
  bool Typed = false;  // came from the terminal

  BufferedKey(std::string_view key, bool pasted, bool typed)
      : Length(static_cast<uint8_t>(std::min<size_t>(key.size(), 2))),
        Pasted(pasted),
        Typed(typed) {
    key.copy(Text, Length);
  }
};

// Everything the keyboard knows, in one place.
struct KeyboardState {
  std::deque<BufferedKey> Buffer;
  uint64_t Delivered = 0;
  bool LastPasted = false;  // the key taken last came from a paste
};
KeyboardState Keyboard;

}  // namespace

std::string PollKey() {
  // The terminal's keys are taken in as they come, so that the
  // buffer's bound drops a flood rather than the terminal holding it
  // back.
  ActiveHost().FetchKeys(false);
  if (Keyboard.Buffer.empty()) return {};
  const BufferedKey key = Keyboard.Buffer.front();
  Keyboard.Buffer.pop_front();
  ++Keyboard.Delivered;
  Keyboard.LastPasted = key.Pasted;
  return std::string(key.Text, key.Length);
}

std::string WaitKey(CodeLocation where) {
  ActiveHost().AboutToWaitForKey();
  while (Keyboard.Buffer.empty()) {
    if (!ActiveHost().FetchKeys(true))
      RaiseError(ErrorNumber::InputPastEndOfFile, where);
  }
  ActiveHost().DoneWaiting();
  return PollKey();
}

void BreakIfTyped(CodeLocation where) {
  if (ActiveHost().BreakTyped(true)) RaiseBreak(where);
}

bool TakeTypedBreak() {
  auto typedBreak = std::find_if(
      Keyboard.Buffer.begin(), Keyboard.Buffer.end(),
      [](const BufferedKey& key) {
        return key.Typed &&
               std::string_view(key.Text, key.Length) == Keys::CtrlC;
      });
  if (typedBreak == Keyboard.Buffer.end()) return false;
  Keyboard.Buffer.erase(typedBreak);
  return true;
}

void FlushKeys() {
  ActiveHost().FetchTypedAhead();
  Keyboard.Buffer.clear();
}

void QueueKey(std::string_view key) {
  Keyboard.Buffer.emplace_back(key, false, false);
}

bool OfferTerminalKey(std::string_view key, bool pasted) {
  if (Keyboard.Buffer.size() >= KeyBufferLimit) return false;
  Keyboard.Buffer.emplace_back(key, pasted, true);
  return true;
}

bool LastKeyPasted() { return Keyboard.LastPasted; }

size_t KeysWaiting() { return Keyboard.Buffer.size(); }

bool TypedKeyWaiting() {
  if (Keyboard.Buffer.empty()) ActiveHost().FetchTypedAhead();
  return !Keyboard.Buffer.empty() && Keyboard.Buffer.front().Typed;
}

uint64_t KeysDelivered() { return Keyboard.Delivered; }

void ResetKeyboard() { Keyboard = KeyboardState{}; }

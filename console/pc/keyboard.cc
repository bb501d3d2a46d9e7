#include "console/pc/keyboard.h"

#include <algorithm>
#include <deque>

#include "console/host_link.h"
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

std::deque<BufferedKey> KeyBuffer;
uint64_t Delivered = 0;
bool LastPasted = false;

}  // namespace

std::string PollKey() {
  // The terminal's keys are taken in as they come, so that the
  // buffer's bound drops a flood rather than the terminal holding it
  // back.
  FetchHostKeys(false);
  if (KeyBuffer.empty()) return {};
  const BufferedKey key = KeyBuffer.front();
  KeyBuffer.pop_front();
  ++Delivered;
  LastPasted = key.Pasted;
  return std::string(key.Text, key.Length);
}

std::string WaitKey(CodeLocation where) {
  AboutToWaitForKey();
  while (KeyBuffer.empty()) {
    if (!FetchHostKeys(true))
      RaiseError(ErrorNumber::InputPastEndOfFile, where);
  }
  DoneWaiting();
  return PollKey();
}

void FlushKeys() {
  FetchTypedAhead();
  KeyBuffer.clear();
}

void QueueKey(std::string_view key) {
  KeyBuffer.emplace_back(key, false, false);
}

bool OfferTerminalKey(std::string_view key, bool pasted) {
  if (KeyBuffer.size() >= KeyBufferLimit) return false;
  KeyBuffer.emplace_back(key, pasted, true);
  return true;
}

bool LastKeyPasted() { return LastPasted; }

size_t KeysWaiting() { return KeyBuffer.size(); }

bool TypedKeyWaiting() {
  if (KeyBuffer.empty()) FetchTypedAhead();
  return !KeyBuffer.empty() && KeyBuffer.front().Typed;
}

uint64_t KeysDelivered() { return Delivered; }

void ResetKeyboard() {
  KeyBuffer.clear();
  Delivered = 0;
  LastPasted = false;
}

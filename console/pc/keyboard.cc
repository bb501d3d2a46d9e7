#include "console/pc/keyboard.h"

#include <deque>

#include "console/host_link.h"
#include "console/run_error.h"

namespace {

struct BufferedKey {
  std::string Key;
  bool Pasted = false;
  bool Typed = false;  // came from the terminal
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
  BufferedKey key = std::move(KeyBuffer.front());
  KeyBuffer.pop_front();
  ++Delivered;
  LastPasted = key.Pasted;
  return std::move(key.Key);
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

void QueueKey(std::string key) { KeyBuffer.push_back({std::move(key)}); }

bool OfferTerminalKey(std::string key, bool pasted) {
  if (KeyBuffer.size() >= KeyBufferLimit) return false;
  KeyBuffer.push_back({std::move(key), pasted, true});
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

#include "console/pc/keyboard.h"

#include <algorithm>
#include <deque>

#include "console/host.h"
#include "console/pc/key_codes.h"
#include "console/pc/sound_requests.h"
#include "console/run_error.h"

namespace {

// Everything the keyboard knows, in one place.  A key text has two bytes
// at the most, so a full buffer stays a few pages.
struct KeyboardState {
  std::deque<HostKey> Buffer;
  uint64_t Delivered = 0;
  bool LastPasted = false;  // the key taken last came from a paste
};
KeyboardState TypeAhead;

// Takes what came from the host into the buffer: a terminal's keys
// through its bound, which drops a flood's with the bell, a pipe's all
// of them.  True when one was kept.
bool Take(const HostKeys& came) {
  bool kept = false;
  for (const HostKey& key : came.Keys) {
    if (!key.Typed) {
      QueueKey(key.View());
      kept = true;
      continue;
    }
    bool offered = OfferTerminalKey(key.View(), key.Pasted);
    if (!offered) FullBufferBeep();
    kept |= offered;
  }
  for (size_t i = 0; i < came.TypedPastLimit; ++i) FullBufferBeep();
  return kept;
}

// What work's look at the host gave; true when Ctrl+C was typed, now or
// before the work began (then still in the buffer).
bool TakeWhileWorking(const KeysWhileWorking& look) {
  Take(look.Came);
  if (!look.Looked) return false;
  bool typedBefore = TakeTypedBreak();
  return typedBefore || look.BreakTyped;
}

}  // namespace

bool TakeKeysFromHost(bool wait) {
  HostKeys came = ActiveHost().FetchKeys(wait, TypeAhead.Buffer.empty());
  bool kept = Take(came);
  return kept || !came.Ended;
}

std::string PollKey() {
  // The terminal's keys are taken in as they come, so that the
  // buffer's bound drops a flood rather than the terminal holding it
  // back.
  TakeKeysFromHost(false);
  if (TypeAhead.Buffer.empty()) return {};
  const HostKey key = TypeAhead.Buffer.front();
  TypeAhead.Buffer.pop_front();
  ++TypeAhead.Delivered;
  TypeAhead.LastPasted = key.Pasted;
  return std::string(key.View());
}

std::string WaitKey(CodeLocation where) {
  ActiveHost().AboutToWaitForKey();
  while (TypeAhead.Buffer.empty()) {
    if (!TakeKeysFromHost(true))
      RaiseError(ErrorNumber::InputPastEndOfFile, where);
  }
  ActiveHost().DoneWaiting();
  return PollKey();
}

void BreakIfTyped(CodeLocation where) {
  if (TakeWhileWorking(ActiveHost().TypedWhileWorking(true))) RaiseBreak(where);
}

void DrawWhileWorking(CodeLocation where) {
  ActiveHost().DrawIfDue();
  if (TakeWhileWorking(ActiveHost().TypedWhileWorking(false)))
    RaiseBreak(where);
}

bool AwaitWorkOrBreak(int fd) {
  if (TakeTypedBreak()) return false;
  for (;;) {
    KeysWhileWorking look = ActiveHost().AwaitWork(fd);
    Take(look.Came);
    // Ctrl+C typed meanwhile is set apart; one among keys the host had
    // kept from before it was asked is in the buffer now.
    if (look.BreakTyped || TakeTypedBreak()) return false;
    if (look.WorkDone) return true;
    ActiveHost().DrawIfDue();
  }
}

bool TakeTypedBreak() {
  auto typedBreak = std::find_if(
      TypeAhead.Buffer.begin(), TypeAhead.Buffer.end(), [](const HostKey& key) {
        return key.Typed && key.View() == Keys::CtrlC;
      });
  if (typedBreak == TypeAhead.Buffer.end()) return false;
  TypeAhead.Buffer.erase(typedBreak);
  return true;
}

void FlushKeys() {
  Take(ActiveHost().FetchTypedAhead());
  TypeAhead.Buffer.clear();
}

void QueueKey(std::string_view key) {
  TypeAhead.Buffer.emplace_back(key, false, false);
}

bool OfferTerminalKey(std::string_view key, bool pasted) {
  if (TypeAhead.Buffer.size() >= KeyBufferLimit) return false;
  TypeAhead.Buffer.emplace_back(key, pasted, true);
  return true;
}

bool LastKeyPasted() { return TypeAhead.LastPasted; }

size_t KeysWaiting() { return TypeAhead.Buffer.size(); }

bool TypedKeyWaiting() {
  if (TypeAhead.Buffer.empty()) Take(ActiveHost().FetchTypedAhead());
  return !TypeAhead.Buffer.empty() && TypeAhead.Buffer.front().Typed;
}

uint64_t KeysDelivered() { return TypeAhead.Delivered; }

void ResetKeyboard() { TypeAhead = KeyboardState{}; }

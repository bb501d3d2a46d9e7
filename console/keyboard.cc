/*
 * Holds key texts in one first-in, first-out queue. FetchHostKeys fills it through QueueKey, and
 * WaitKey takes its key out by way of PollKey, so that the count of delivered keys is raised in
 * one place.
 */
#include "console/keyboard.h"

#include <deque>

#include "console/frame_log.h"
#include "console/host_input.h"
#include "console/run_error.h"

namespace {
std::deque<std::string> KeyBuffer;
uint64_t Delivered = 0;
}  // namespace

std::string PollKey() {
  if (KeyBuffer.empty()) FetchHostKeys(false);
  if (KeyBuffer.empty()) return {};
  std::string key = std::move(KeyBuffer.front());
  KeyBuffer.pop_front();
  ++Delivered;
  return key;
}

std::string WaitKey(CodeLocation where) {
  RecordFrame();
  while (KeyBuffer.empty()) {
    if (!FetchHostKeys(true)) RaiseError(62, where);
  }
  return PollKey();
}

void FlushKeys() {
  // Keys the host already holds are pulled in first, or they would survive the clear and arrive
  // later.
  FetchHostKeys(false);
  KeyBuffer.clear();
}

void QueueKey(std::string key) { KeyBuffer.push_back(std::move(key)); }

size_t KeysWaiting() { return KeyBuffer.size(); }

uint64_t KeysDelivered() { return Delivered; }

void ResetKeyboard() {
  KeyBuffer.clear();
  Delivered = 0;
}

#include "console/keyboard.h"

#include <deque>

#include "console/host_input.h"
#include "console/run_error.h"

namespace {
std::deque<std::string> KeyBuffer;
}

std::string PollKey() {
  if (KeyBuffer.empty()) FetchHostKeys(false);
  if (KeyBuffer.empty()) return {};
  std::string key = std::move(KeyBuffer.front());
  KeyBuffer.pop_front();
  return key;
}

std::string WaitKey() {
  while (KeyBuffer.empty()) {
    if (!FetchHostKeys(true)) RaiseError(62);
  }
  return PollKey();
}

void FlushKeys() {
  FetchHostKeys(false);
  KeyBuffer.clear();
}

void QueueKey(std::string key) { KeyBuffer.push_back(std::move(key)); }

size_t KeysWaiting() { return KeyBuffer.size(); }

void ResetKeyboard() { KeyBuffer.clear(); }

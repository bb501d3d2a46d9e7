#include "console/host_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "console/keyboard.h"
#include "console/terminal.h"
#include "console/terminfo_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

struct HostInput {
  int Fd = -1;
  bool Attached = false;
  bool IsTerminal = false;
  bool AtEnd = false;
  KeyDecoder Decoder;
  std::chrono::milliseconds EscapeDelay{50};
  // When the bytes still pending last grew: the escape delay runs from
  // there.
  Clock::time_point PendingSince;
};

HostInput Input;

std::chrono::milliseconds EscapeDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return std::chrono::milliseconds{50};
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0) return std::chrono::milliseconds{50};
  return std::chrono::milliseconds{std::min(value, 10000L)};
}

void Collect(std::vector<DecodedKey>& into, std::vector<DecodedKey> keys) {
  for (DecodedKey& key : keys) into.push_back(std::move(key));
}

// Reads once from the input (which poll said is ready) and decodes.
void ReadOnce(std::vector<DecodedKey>& keys, short readiness) {
  char buffer[4096];
  ssize_t count = read(Input.Fd, buffer, sizeof buffer);
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
    Input.AtEnd = true;  // EIO: the terminal has gone
  } else if (count == 0) {
    // A raw terminal may read nothing without being at its end (VMIN
    // 0); only a hang-up ends it.
    if (!Input.IsTerminal || (readiness & POLLHUP) != 0) Input.AtEnd = true;
  } else {
    Collect(keys, DecodeKeys(Input.Decoder, std::string_view(buffer, count)));
    Input.PendingSince = Clock::now();
  }
  if (Input.AtEnd) Collect(keys, FlushKeyDecoder(Input.Decoder));
}

// Milliseconds left of the escape delay for the pending bytes; -1 when
// nothing is pending or the input has no timing (a pipe waits for its
// next bytes or its end).
int EscapeTimeLeft() {
  if (Input.Decoder.Pending.empty() || !Input.IsTerminal) return -1;
  auto left =
      Input.EscapeDelay - std::chrono::duration_cast<std::chrono::milliseconds>(
                              Clock::now() - Input.PendingSince);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// One wait in poll() for input, a signal or the end of the escape delay.
// timeoutMs 0 only looks.  True when the input was read.
bool PollOnce(std::vector<DecodedKey>& keys, int timeoutMs) {
  pollfd fds[2] = {{Input.Fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  int count = fds[1].fd >= 0 ? 2 : 1;
  int ready = poll(fds, count, timeoutMs);
  if (ready < 0) return false;  // EINTR: the caller looks again
  if (count == 2 && fds[1].revents != 0) HandlePendingSignals();
  if (fds[0].revents != 0) {
    ReadOnce(keys, fds[0].revents);
    return true;
  }
  if (EscapeTimeLeft() == 0) Collect(keys, FlushKeyDecoder(Input.Decoder));
  return false;
}

// Everything available now, without blocking.
std::vector<DecodedKey> TakeAvailableKeys() {
  std::vector<DecodedKey> keys;
  while (!Input.AtEnd && PollOnce(keys, 0)) {
  }
  return keys;
}

bool HasKey(const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    if (!key.Key.empty()) return true;
  }
  return false;
}

bool QueueDecoded(const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    if (!key.Key.empty()) QueueKey(key.Key);
  }
  return HasKey(keys);
}

}  // namespace

void AttachHostInput(int fd, bool isTerminal) {
  Input = HostInput{};
  Input.Fd = fd;
  Input.Attached = true;
  Input.IsTerminal = isTerminal;
  Input.Decoder = MakeHostKeyDecoder(!isTerminal);
  Input.EscapeDelay = EscapeDelayFromEnvironment();
}

void DetachHostInput() { Input = HostInput{}; }

std::vector<DecodedKey> WaitDecodedKeys() {
  std::vector<DecodedKey> keys;
  if (!Input.Attached) return keys;
  while (keys.empty() && !Input.AtEnd) PollOnce(keys, EscapeTimeLeft());
  return keys;
}

bool FetchHostKeys(bool wait) {
  if (!Input.Attached) return false;
  bool queued = QueueDecoded(TakeAvailableKeys());
  if (!wait) return queued || !Input.AtEnd;
  if (!queued) DrawScreen();
  while (!queued) {
    if (Input.AtEnd) return false;
    std::vector<DecodedKey> keys;
    PollOnce(keys, EscapeTimeLeft());
    queued = QueueDecoded(keys);
  }
  return true;
}

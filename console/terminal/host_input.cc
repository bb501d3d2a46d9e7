#include "console/terminal/host_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "console/terminal/frame_pacing.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminfo_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

struct HostInput {
  int Fd = -1;
  bool Attached = false;
  bool IsTerminal = false;
  bool AtEnd = false;
  KeyDecoder Decoder;
  std::chrono::milliseconds EscapeDelay{50};
  // When the last bytes came: the escape delay runs from there, and a
  // paste whose end marker has not come ends after PasteQuiet.
  Clock::time_point PendingSince;
  // While a stage works, Ctrl+C is no key for the next question but the
  // end of the work: it is kept here instead of in the buffer.
  bool Working = false;
  bool BreakTyped = false;
  int64_t LookedWhileWorking = 0;  // CoarseClockNs of the last look
};

// How often long work looks at the terminal for Ctrl+C: often enough
// that the report follows at once, seldom enough to cost nothing.
constexpr int64_t WorkLookIntervalNs = 5'000'000;

// A paste is one burst of bytes: this long without one and it is over.
constexpr std::chrono::milliseconds PasteQuiet{500};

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
  if (into.empty()) {
    into = std::move(keys);
    return;
  }
  for (DecodedKey& key : keys) into.push_back(std::move(key));
}

// Bytes taken in one read: the keys they make wait in the keyboard
// buffer (or are dropped by it), and each is decoded into a record of
// some 70 bytes first, so a read holds no more than that many.  A pipe
// is read as keys are needed, and a smaller read holds fewer keys at
// once.
constexpr size_t TerminalReadSize = 1024;
constexpr size_t PipeReadSize = 512;

// Reads once from the input (which poll said is ready) and decodes.
void ReadOnce(std::vector<DecodedKey>& keys, short readiness) {
  char buffer[std::max(TerminalReadSize, PipeReadSize)];
  ssize_t count = read(Input.Fd, buffer,
                       Input.IsTerminal ? TerminalReadSize : PipeReadSize);
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
    Input.AtEnd = true;  // EIO: the terminal has gone
  } else if (count == 0) {
    // A raw terminal may read nothing without being at its end (VMIN
    // 0); only a hang-up ends it.
    if (!Input.IsTerminal || (readiness & POLLHUP) != 0) Input.AtEnd = true;
  } else {
    Clock::time_point now = Clock::now();
    if (Input.Decoder.InPaste && now - Input.PendingSince >= PasteQuiet)
      EndPaste(Input.Decoder);
    Collect(keys, DecodeKeys(Input.Decoder, std::string_view(buffer, count)));
    Input.PendingSince = now;
  }
  if (Input.AtEnd) Collect(keys, FlushKeyDecoder(Input.Decoder));
}

// Milliseconds left of the escape delay for the pending bytes; -1 when
// nothing is pending or the input has no timing (a pipe waits for its
// next bytes or its end).
int EscapeTimeLeft() {
  if (!DecoderWaiting(Input.Decoder) || !Input.IsTerminal) return -1;
  auto left =
      Input.EscapeDelay - std::chrono::duration_cast<std::chrono::milliseconds>(
                              Clock::now() - Input.PendingSince);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// One wait in poll() for input, a signal or the end of the escape delay,
// and for workFd's readiness when it is not -1 (*workDone tells).
// timeoutMs 0 only looks.  True when the input was read.
bool PollOnce(std::vector<DecodedKey>& keys, int timeoutMs, int workFd = -1,
              bool* workDone = nullptr) {
  // Piped input is not read while work goes on: it was not typed ahead.
  int inputFd =
      workFd < 0 || (Input.IsTerminal && !Input.AtEnd) ? Input.Fd : -1;
  pollfd fds[3] = {
      {inputFd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}, {workFd, POLLIN, 0}};
  int ready = poll(fds, workFd >= 0 ? 3 : 2, timeoutMs);
  if (ready < 0) return false;  // EINTR: the caller looks again
  if (workFd >= 0 && fds[2].revents != 0) *workDone = true;
  if (fds[1].revents != 0) HandlePendingSignals();
  if (fds[0].revents != 0) {
    ReadOnce(keys, fds[0].revents);
    return true;
  }
  if (EscapeTimeLeft() == 0) Collect(keys, FlushKeyDecoder(Input.Decoder));
  return false;
}

// Hands decoded keys to the keyboard buffer: a terminal's through its
// bound, which drops a flood's keys with the bell, a pipe's all of
// them.  True when one was kept.
bool Deliver(const std::vector<DecodedKey>& keys) {
  bool kept = false;
  for (const DecodedKey& key : keys) {
    if (key.Key.empty()) continue;
    if (Input.Working && key.Key == Keys::CtrlC) {
      Input.BreakTyped = true;
      continue;
    }
    if (Input.IsTerminal) {
      bool offered = OfferTerminalKey(key.Key, key.Pasted);
      if (!offered) FullBufferBeep();
      kept |= offered;
    } else {
      QueueKey(key.Key);
      kept = true;
    }
  }
  return kept;
}

// Reads of what a terminal has sent, at most, before the program goes
// on: a flood that keeps coming meets the buffer's bound anyway, and the
// program stays responsive.
constexpr int MaxReadsAtOnce = 64;

// Everything the terminal has sent so far, without blocking.
bool TakeTerminalKeys() {
  bool kept = false;
  for (int reads = 0; reads < MaxReadsAtOnce && !Input.AtEnd; ++reads) {
    std::vector<DecodedKey> keys;
    bool read = PollOnce(keys, 0);
    kept |= Deliver(keys);
    if (!read) break;
  }
  return kept;
}

// One wait for the input; true when it made a key.
bool WaitOnce(int timeoutMs) {
  std::vector<DecodedKey> keys;
  PollOnce(keys, timeoutMs);
  return Deliver(keys);
}

// A pipe is read only when the buffer is empty, one read at a time.
bool FetchPipedKeys(bool wait) {
  if (KeysWaiting() > 0) return true;
  if (Input.AtEnd) return false;
  if (WaitOnce(0)) return true;
  if (!wait) return !Input.AtEnd;
  DrawScreen();
  while (!Input.AtEnd) {
    if (WaitOnce(-1)) return true;
  }
  return false;
}

// The terminal's keys taken in while work goes on, Ctrl+C set apart.
bool TakeKeysWhileWorking() {
  Input.Working = true;
  TakeTerminalKeys();
  Input.Working = false;
  return std::exchange(Input.BreakTyped, false);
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

void TakeEarlyInput(std::string_view bytes) {
  if (!Input.Attached || bytes.empty()) return;
  std::vector<DecodedKey> keys = DecodeKeys(Input.Decoder, bytes);
  Input.PendingSince = Clock::now();
  Deliver(keys);
}

std::vector<DecodedKey> WaitDecodedKeys() {
  std::vector<DecodedKey> keys;
  if (!Input.Attached) return keys;
  while (keys.empty() && !Input.AtEnd) PollOnce(keys, EscapeTimeLeft());
  return keys;
}

void FetchTypedAhead() {
  if (Input.Attached && Input.IsTerminal) TakeTerminalKeys();
}

bool FetchHostKeys(bool wait) {
  if (!Input.Attached) return false;
  if (!Input.IsTerminal) return FetchPipedKeys(wait);
  bool kept = TakeTerminalKeys();
  if (!wait) return kept || !Input.AtEnd;
  if (!kept) DrawScreen();
  while (!kept) {
    if (Input.AtEnd) return false;
    kept = WaitOnce(EscapeTimeLeft());
  }
  return true;
}

bool BreakTypedWhileWorking(bool now) {
  if (!Input.Attached || !Input.IsTerminal || Input.AtEnd) return false;
  int64_t clock = CoarseClockNs();
  if (!now && clock - Input.LookedWhileWorking < WorkLookIntervalNs)
    return false;
  Input.LookedWhileWorking = clock;
  bool breakTyped = TakeKeysWhileWorking();
  return TakeTypedBreak() || breakTyped;
}

void DrawWhileWorking() {
  DrawIfDue();
  if (BreakTypedWhileWorking(false)) RaiseBreak();
}

bool AwaitWork(int fd) {
  if (TakeTypedBreak()) return false;
  for (;;) {
    bool done = false;
    std::vector<DecodedKey> keys;
    // The wait wakes at least once a frame interval to draw what is due.
    int timeoutMs = static_cast<int>(FrameIntervalNs / 1'000'000);
    int escape = EscapeTimeLeft();
    if (escape >= 0) timeoutMs = std::min(timeoutMs, escape);
    bool read = PollOnce(keys, timeoutMs, fd, &done);
    Input.Working = true;
    Deliver(keys);
    Input.Working = false;
    // Whatever else the terminal has sent comes in with it, so that a
    // Ctrl+C behind a flood is seen as soon as one that comes alone.
    bool breakTyped = std::exchange(Input.BreakTyped, false);
    if (read && !breakTyped) breakTyped = TakeKeysWhileWorking();
    if (breakTyped) return false;
    if (done) return true;
    DrawIfDue();
  }
}

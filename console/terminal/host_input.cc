#include "console/terminal/host_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "console/pc/key_codes.h"
#include "console/terminal/frame_pacing.h"
#include "console/terminal/signals.h"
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
  // Answers to the background query that come after its wait.
  LateAnswers Late;
  // Keys the terminal sent before the input was attached, for the next
  // call that hands keys over.
  std::vector<HostKey> Early;
};

// How often long work looks at the terminal for Ctrl+C: often enough
// that the report follows at once, seldom enough to cost nothing.
constexpr int64_t WorkLookIntervalNs = 5'000'000;

// A paste is one burst of bytes: this long without one and it is over.
constexpr std::chrono::milliseconds PasteQuiet{500};

// Standard input as the key source.
HostInput KeySource;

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
  ssize_t count = read(KeySource.Fd, buffer,
                       KeySource.IsTerminal ? TerminalReadSize : PipeReadSize);
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
    KeySource.AtEnd = true;  // EIO: the terminal has gone
  } else if (count == 0) {
    // A raw terminal may read nothing without being at its end (VMIN
    // 0); only a hang-up ends it.
    if (!KeySource.IsTerminal || (readiness & POLLHUP) != 0)
      KeySource.AtEnd = true;
  } else {
    Clock::time_point now = Clock::now();
    if (KeySource.Decoder.InPaste && now - KeySource.PendingSince >= PasteQuiet)
      EndPaste(KeySource.Decoder);
    std::string_view bytes(buffer, static_cast<size_t>(count));
    if (KeySource.Late.Expected) {
      Collect(keys, DecodeKeys(KeySource.Decoder,
                               PassLateAnswers(KeySource.Late, bytes, now)));
    } else {
      Collect(keys, DecodeKeys(KeySource.Decoder, bytes));
    }
    KeySource.PendingSince = now;
  }
  if (KeySource.AtEnd) Collect(keys, FlushKeyDecoder(KeySource.Decoder));
}

// Milliseconds left of the escape delay for the pending bytes; -1 when
// nothing is pending or the input has no timing (a pipe waits for its
// next bytes or its end).
int EscapeTimeLeft() {
  // Bytes held as the possible start of a late answer wait as well.
  int held = LateHoldLeftMs(KeySource.Late, Clock::now());
  if (!DecoderWaiting(KeySource.Decoder) || !KeySource.IsTerminal) return held;
  auto left = KeySource.EscapeDelay -
              std::chrono::duration_cast<std::chrono::milliseconds>(
                  Clock::now() - KeySource.PendingSince);
  int escape = left.count() > 0 ? static_cast<int>(left.count()) : 0;
  return held >= 0 ? std::min(held, escape) : escape;
}

// One wait in poll() for input, a signal or the end of the escape delay,
// and for workFd's readiness when it is not -1 (*workDone tells).
// timeoutMs 0 only looks.  True when the input was read.
bool PollOnce(std::vector<DecodedKey>& keys, int timeoutMs, int workFd = -1,
              bool* workDone = nullptr) {
  // Piped input is not read while work goes on: it was not typed ahead.
  int inputFd = workFd < 0 || (KeySource.IsTerminal && !KeySource.AtEnd)
                    ? KeySource.Fd
                    : -1;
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
  if (LateHoldLeftMs(KeySource.Late, Clock::now()) == 0) {
    Collect(keys,
            DecodeKeys(KeySource.Decoder, ReleaseLateHeld(KeySource.Late)));
    KeySource.PendingSince = Clock::now();
    return false;
  }
  if (EscapeTimeLeft() == 0) Collect(keys, FlushKeyDecoder(KeySource.Decoder));
  return false;
}

// A record of what came, starting with the keys sent before the input
// was attached.
HostKeys Arrival() {
  HostKeys came;
  came.Keys = std::exchange(KeySource.Early, {});
  return came;
}

// Adds decoded keys to what came: a terminal's as typed (the keyboard
// bounds them), a pipe's as not.  While work goes on, Ctrl+C is set
// apart.  True when one was added.
bool Add(HostKeys& came, const std::vector<DecodedKey>& keys) {
  bool added = false;
  for (const DecodedKey& key : keys) {
    if (key.Key.empty()) continue;
    if (KeySource.Working && key.Key == Keys::CtrlC) {
      KeySource.BreakTyped = true;
      continue;
    }
    if (KeySource.IsTerminal && came.Keys.size() >= KeyBufferLimit) {
      ++came.TypedPastLimit;
      continue;
    }
    came.Keys.emplace_back(key.Key, KeySource.IsTerminal && key.Pasted,
                           KeySource.IsTerminal);
    added = true;
  }
  return added;
}

// Reads of what a terminal has sent, at most, before the program goes
// on: a flood that keeps coming meets the buffer's bound anyway, and the
// program stays responsive.
constexpr int MaxReadsAtOnce = 64;

// Everything the terminal has sent so far, without blocking.
bool TakeTerminalKeys(HostKeys& came) {
  bool added = false;
  for (int reads = 0; reads < MaxReadsAtOnce && !KeySource.AtEnd; ++reads) {
    std::vector<DecodedKey> keys;
    bool read = PollOnce(keys, 0);
    added |= Add(came, keys);
    if (!read) break;
  }
  return added;
}

// One wait for the input; true when it made a key.
bool WaitOnce(HostKeys& came, int timeoutMs) {
  std::vector<DecodedKey> keys;
  PollOnce(keys, timeoutMs);
  return Add(came, keys);
}

// A pipe is read only when the buffer is empty, one read at a time.
HostKeys ReadPipedKeys(bool wait, bool bufferEmpty) {
  HostKeys came = Arrival();
  if (!bufferEmpty) return came;
  if (!KeySource.AtEnd && !WaitOnce(came, 0) && wait) {
    DrawScreen();
    while (!KeySource.AtEnd && !WaitOnce(came, -1)) {
    }
  }
  came.Ended = KeySource.AtEnd;
  return came;
}

// The terminal's keys taken in while work goes on, Ctrl+C set apart;
// true when it came.
bool TakeKeysWhileWorking(HostKeys& came) {
  KeySource.Working = true;
  TakeTerminalKeys(came);
  KeySource.Working = false;
  return std::exchange(KeySource.BreakTyped, false);
}

}  // namespace

void AttachHostInput(int fd, bool isTerminal) {
  KeySource = HostInput{};
  KeySource.Fd = fd;
  KeySource.Attached = true;
  KeySource.IsTerminal = isTerminal;
  KeySource.Decoder = MakeHostKeyDecoder(!isTerminal);
  KeySource.EscapeDelay = EscapeDelayFromEnvironment();
}

void DetachHostInput() { KeySource = HostInput{}; }

void TakeEarlyInput(std::string_view bytes) {
  if (!KeySource.Attached || bytes.empty()) return;
  std::vector<DecodedKey> keys = DecodeKeys(KeySource.Decoder, bytes);
  KeySource.PendingSince = Clock::now();
  HostKeys early;
  Add(early, keys);
  KeySource.Early = std::move(early.Keys);
}

void AwaitLateAnswers(const LateAnswers& late) {
  if (KeySource.Attached && KeySource.IsTerminal) KeySource.Late = late;
}

std::vector<DecodedKey> WaitDecodedKeys() {
  std::vector<DecodedKey> keys;
  if (!KeySource.Attached) return keys;
  while (keys.empty() && !KeySource.AtEnd) PollOnce(keys, EscapeTimeLeft());
  return keys;
}

HostKeys ReadTypedAhead() {
  HostKeys came = Arrival();
  if (KeySource.Attached && KeySource.IsTerminal) TakeTerminalKeys(came);
  return came;
}

HostKeys ReadHostKeys(bool wait, bool bufferEmpty) {
  if (!KeySource.Attached) {
    HostKeys none;
    none.Ended = true;
    return none;
  }
  if (!KeySource.IsTerminal) return ReadPipedKeys(wait, bufferEmpty);
  HostKeys came = Arrival();
  bool kept = TakeTerminalKeys(came) || !came.Keys.empty();
  if (wait && !kept) {
    DrawScreen();
    while (!kept && !KeySource.AtEnd) kept = WaitOnce(came, EscapeTimeLeft());
  }
  came.Ended = KeySource.AtEnd;
  return came;
}

KeysWhileWorking LookWhileWorking(bool now) {
  KeysWhileWorking look;
  look.Came = Arrival();
  if (!KeySource.Attached || !KeySource.IsTerminal || KeySource.AtEnd)
    return look;
  int64_t clock = CoarseClockNs();
  if (!now && clock - KeySource.LookedWhileWorking < WorkLookIntervalNs)
    return look;
  KeySource.LookedWhileWorking = clock;
  look.Looked = true;
  look.BreakTyped = TakeKeysWhileWorking(look.Came);
  return look;
}

KeysWhileWorking WaitOnWork(int fd) {
  KeysWhileWorking look;
  look.Came = Arrival();
  // Keys sent before the input was attached come first, before a wait.
  if (!look.Came.Keys.empty()) return look;
  // The wait wakes at least once a frame interval to draw what is due.
  int timeoutMs = static_cast<int>(FrameIntervalNs / 1'000'000);
  int escape = EscapeTimeLeft();
  if (escape >= 0) timeoutMs = std::min(timeoutMs, escape);
  std::vector<DecodedKey> keys;
  bool read = PollOnce(keys, timeoutMs, fd, &look.WorkDone);
  KeySource.Working = true;
  Add(look.Came, keys);
  KeySource.Working = false;
  // Whatever else the terminal has sent comes in with it, so that a
  // Ctrl+C behind a flood is seen as soon as one that comes alone.
  look.BreakTyped = std::exchange(KeySource.BreakTyped, false);
  if (read && !look.BreakTyped)
    look.BreakTyped = TakeKeysWhileWorking(look.Came);
  return look;
}

#include "console/terminal/background_query.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "console/retry_interrupted.h"
#include "console/write_all.h"

namespace {

constexpr char Esc = '\x1b';
constexpr std::string_view Query = "\x1b]11;?\x1b\\\x1b[c";
constexpr std::string_view ColourAnswerStart = "\x1b]11;";
// Longer than any DA1 answer; a longer one is no answer.
constexpr size_t MaxDeviceAnswerLength = 64;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether one component ("0", "1f", "0000") is at most 1/16 of its
// full scale; -1 when it is no component.
int ComponentIsDark(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return -1;
  long value = 0;
  for (char c : digits) {
    int digit = HexValue(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  long full = (1L << (4 * digits.size())) - 1;
  // With two digits full is 255: 0f gives 240 and is dark, 10 gives 256 and is not. With one digit
  // full is 15, so only 0 is dark.
  return value * 16 <= full ? 1 : 0;
}

// Where an OSC string that starts at bytes[0] ends (its terminator
// included), 0 when it has not ended yet.  BEL or ESC \ ends it.
size_t OscLength(std::string_view bytes, size_t& textEnd) {
  for (size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] == '\a') {
      textEnd = i;
      return i + 1;
    }
    if (bytes[i] == Esc) {
      if (i + 1 == bytes.size()) return 0;
      if (bytes[i + 1] == '\\') {
        textEnd = i;
        return i + 2;
      }
    }
  }
  return 0;
}

// The length of a DA1 answer (ESC [ ? digits and ; then c) at bytes[0];
// 0 when unfinished, npos when it is something else.
size_t DeviceAnswerLength(std::string_view bytes) {
  for (size_t i = 3; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 'c') return i + 1;
    if (!(c >= '0' && c <= '9') && c != ';') return std::string_view::npos;
  }
  return 0;
}

}  // namespace

BackgroundColour ColourOfAnswer(std::string_view text) {
  bool alpha = text.starts_with("rgba:");
  if (!alpha && !text.starts_with("rgb:")) return BackgroundColour::Unknown;
  text.remove_prefix(alpha ? 5 : 4);
  int components = alpha ? 4 : 3;
  bool dark = true;
  for (int i = 0; i < components; ++i) {
    size_t slash = text.find('/');
    bool last = i + 1 == components;
    // The last component must have no slash after it and the others must have one, which rejects
    // both too few and too many components.
    if (last != (slash == std::string_view::npos))
      return BackgroundColour::Unknown;
    int isDark = ComponentIsDark(text.substr(0, slash));
    if (isDark < 0) return BackgroundColour::Unknown;
    // Alpha has to be valid hex but has no say in whether the colour is dark.
    if (i < 3) dark = dark && isDark == 1;
    if (!last) text.remove_prefix(slash + 1);
  }
  return dark ? BackgroundColour::Black : BackgroundColour::Other;
}

void ScanAnswers(BackgroundAnswers& answers, std::string_view bytes) {
  std::string buffer = std::move(answers.Unfinished) + std::string(bytes);
  answers.Unfinished.clear();
  std::string_view rest = buffer;
  while (!rest.empty()) {
    // After the DA1 answer nothing more is an answer.
    if (answers.DeviceAnswered || rest[0] != Esc) {
      answers.Keys += rest[0];
      rest.remove_prefix(1);
      continue;
    }
    if (rest.size() < 2 || (rest[1] == '[' && rest.size() < 3)) {
      answers.Unfinished = rest;
      return;
    }
    size_t length = 0;
    if (rest[1] == ']') {
      size_t textEnd = 0;
      length = OscLength(rest.substr(0, MaxLateAnswerLength), textEnd);
      if (length == 0 && rest.size() < MaxLateAnswerLength) {
        answers.Unfinished = rest;
        return;
      }
      std::string_view text = rest.substr(2, textEnd - 2);
      if (length != 0 && text.starts_with("11;"))
        answers.Colour = ColourOfAnswer(text.substr(3));
      // An answer too long to be a colour is dropped as far as it goes.
      if (length == 0 && rest.starts_with(ColourAnswerStart))
        length = MaxLateAnswerLength;
    } else if (rest[1] == '[' && rest[2] == '?') {
      length = DeviceAnswerLength(rest.substr(0, MaxDeviceAnswerLength));
      if (length == 0 && rest.size() < MaxDeviceAnswerLength) {
        answers.Unfinished = rest;
        return;
      }
      if (length == std::string_view::npos) length = 0;
      answers.DeviceAnswered = length != 0;
    }
    if (length == 0) {
      // Not an answer: the ESC is a key's, and so is what follows.
      answers.Keys += rest[0];
      rest.remove_prefix(1);
      continue;
    }
    rest.remove_prefix(length);
  }
}

void EndAnswers(BackgroundAnswers& answers) {
  std::string_view rest = answers.Unfinished;
  // Another OSC string cut short is no key either.
  bool otherOsc = rest.starts_with("\x1b]") &&
                  !rest.starts_with(ColourAnswerStart) &&
                  !ColourAnswerStart.starts_with(rest);
  if (answers.DeviceAnswered) {
    answers.Keys += rest;
  } else if (!otherOsc) {
    answers.Late.Expected = true;
    answers.Keys +=
        PassLateAnswers(answers.Late, rest, LateAnswers::Clock::now());
  }
  answers.Unfinished.clear();
}

namespace {

enum class HeldBytes { Prefix, ColourAnswer, DeviceAnswer, NoAnswer };

// What bytes that start with ESC are: the start of an answer so far, the
// whole start of a colour answer, a whole DA1 answer, or none.
HeldBytes ClassifyHeld(std::string_view held) {
  if (held[1] == ']') {
    if (held == ColourAnswerStart) return HeldBytes::ColourAnswer;
    return ColourAnswerStart.starts_with(held) ? HeldBytes::Prefix
                                               : HeldBytes::NoAnswer;
  }
  if (held[1] != '[' || held.size() > MaxDeviceAnswerLength)
    return HeldBytes::NoAnswer;
  if (held.size() == 2) return HeldBytes::Prefix;
  if (held[2] != '?') return HeldBytes::NoAnswer;
  char last = held.back();
  if (held.size() > 3 && last == 'c') return HeldBytes::DeviceAnswer;
  if (held.size() == 3 || (last >= '0' && last <= '9') || last == ';')
    return HeldBytes::Prefix;
  return HeldBytes::NoAnswer;
}

// One byte inside a late colour answer, which it drops; false once the
// answer has ended without taking the byte (an ESC that begins no ST).
bool DropAnswerByte(LateAnswers& late, char c) {
  ++late.AnswerBytes;
  if (late.AfterEsc) {
    late.AfterEsc = false;
    late.InAnswer = false;
    return c == '\\';
  }
  if (c == Esc) {
    late.AfterEsc = true;
  } else if (c == '\a' || late.AnswerBytes >= MaxLateAnswerLength) {
    late.InAnswer = false;
  }
  return true;
}

}  // namespace

std::string PassLateAnswers(LateAnswers& late, std::string_view bytes,
                            LateAnswers::Clock::time_point now) {
  if (!late.Expected) return std::string(bytes);
  std::string keys;
  // After a quiet time what was held is keys, and an answer has ended.
  if (now - late.LastByte >= std::chrono::milliseconds(LateAnswerQuietMs)) {
    keys += ReleaseLateHeld(late);
    late.InAnswer = false;
    late.AfterEsc = false;
  }
  if (!bytes.empty()) late.LastByte = now;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (!late.Expected) {
      keys.append(bytes.substr(i));
      break;
    }
    if (late.InAnswer) {
      bool afterEsc = late.AfterEsc;
      if (DropAnswerByte(late, c)) continue;
      // The answer was cut short and its ESC begins what follows.
      if (afterEsc) late.Held = Esc;
    }
    if (late.Held.empty()) {
      if (c == Esc) {
        late.Held = c;
      } else {
        keys += c;
      }
      continue;
    }
    late.Held += c;
    switch (ClassifyHeld(late.Held)) {
      case HeldBytes::Prefix:
        break;
      case HeldBytes::ColourAnswer:
        late.InAnswer = true;
        late.AnswerBytes = late.Held.size();
        late.Held.clear();
        break;
      case HeldBytes::DeviceAnswer:
        // Nothing of the query can come after it.
        late.Expected = false;
        late.Held.clear();
        break;
      case HeldBytes::NoAnswer:
        // Keys; an ESC that came last may begin an answer of its own.
        if (c == Esc) {
          keys.append(late.Held, 0, late.Held.size() - 1);
          late.Held = Esc;
        } else {
          keys += late.Held;
          late.Held.clear();
        }
        break;
    }
  }
  return keys;
}

int LateHoldLeftMs(const LateAnswers& late,
                   LateAnswers::Clock::time_point now) {
  if (late.Held.empty()) return -1;
  auto left = std::chrono::milliseconds(LateAnswerQuietMs) -
              std::chrono::duration_cast<std::chrono::milliseconds>(
                  now - late.LastByte);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string ReleaseLateHeld(LateAnswers& late) {
  return std::exchange(late.Held, {});
}

bool BackgroundMatters(const TerminalCaps& caps) {
  bool colours = (!caps.Foreground.empty() && !caps.Background.empty()) ||
                 (!caps.ForegroundPc.empty() && !caps.BackgroundPc.empty());
  return !caps.BackColorErase && caps.Colors >= 8 && colours;
}

bool SameTerminal(int inFd, int outFd) {
  struct stat in {
  }, out{};
  if (fstat(inFd, &in) != 0 || fstat(outFd, &out) != 0) return false;
  // Comparing device numbers matches separate opens of one terminal, while pipes and regular files
  // fail the character device test.
  return S_ISCHR(in.st_mode) && S_ISCHR(out.st_mode) &&
         in.st_rdev == out.st_rdev;
}

BackgroundAnswers AskDefaultBackground(int inFd, int outFd, int waitMs) {
  using Clock = std::chrono::steady_clock;
  BackgroundAnswers answers;
  if (!WriteAll(outFd, Query)) return answers;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(waitMs);
  while (!answers.DeviceAnswered) {
    pollfd in{inFd, POLLIN, 0};
    // A wait a signal cuts short goes on to the same deadline.
    int ready = RetryInterrupted([&] {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      return left.count() > 0 ? poll(&in, 1, static_cast<int>(left.count()))
                              : 0;
    });
    if (ready <= 0 || (in.revents & POLLIN) == 0) break;
    char buffer[256];
    ssize_t got =
        RetryInterrupted([&] { return read(inFd, buffer, sizeof buffer); });
    if (got < 0 && errno == EAGAIN) continue;
    if (got <= 0) break;
    ScanAnswers(answers, std::string_view(buffer, static_cast<size_t>(got)));
  }
  EndAnswers(answers);
  return answers;
}

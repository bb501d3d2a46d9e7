// The terminal's default background colour, asked once at start-up.
//
// An OSC 11 query ("ESC ] 11 ; ? ESC \") is sent with a primary
// device-attributes request (DA1, "ESC [ c") after it: every terminal
// answers DA1, and answers in order, so its answer ends the wait at
// once whether or not the terminal knows OSC 11.  Whatever else comes
// meanwhile (keys typed during the wait) is handed on as key bytes.
//
// A terminal on a slow link may answer after the wait.  Until the DA1
// answer has come, however late, the host input passes what it reads
// through LateAnswers: an OSC 11 answer is known by its start and
// dropped up to its end, so that none of it is typed at a question.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/terminal/terminal_caps.h"

enum class BackgroundColour { Unknown, Black, Other };

// The wait for the answers when the terminal says nothing at all.
constexpr int BackgroundWaitMs = 40;

// How long a late answer may take: it ends at its terminator, after
// MaxLateAnswerLength bytes, or after LateAnswerQuietMs without a byte.
constexpr size_t MaxLateAnswerLength = 256;
constexpr int LateAnswerQuietMs = 200;

struct LateAnswers {
  using Clock = std::chrono::steady_clock;
  // The DA1 answer has not come yet: nothing is filtered once it has.
  bool Expected = false;
  // Bytes that may be the start of an answer (ESC ] 1 1 ; or ESC [ ?
  // and digits), held until more bytes tell, or LateAnswerQuietMs pass.
  std::string Held;
  // Inside an OSC answer: the bytes dropped so far, and whether the last
  // was the ESC of its terminator ESC \.
  bool InAnswer = false;
  size_t AnswerBytes = 0;
  bool AfterEsc = false;
  Clock::time_point LastByte;
};

// The key bytes of a read, the late answers' bytes taken out.
std::string PassLateAnswers(LateAnswers& late, std::string_view bytes,
                            LateAnswers::Clock::time_point now);

// Milliseconds until held bytes are keys after all; -1 when none are
// held.
int LateHoldLeftMs(const LateAnswers& late, LateAnswers::Clock::time_point now);

// The held bytes as keys, once no more came in time.
std::string ReleaseLateHeld(LateAnswers& late);

struct BackgroundAnswers {
  BackgroundColour Colour = BackgroundColour::Unknown;
  bool DeviceAnswered = false;  // the DA1 answer came: nothing more will
  // The bytes that belong to neither answer, in the order they came.
  std::string Keys;
  // The bytes after the last complete item that may still be the start
  // of an answer.
  std::string Unfinished;
  // For the input after the wait (above).
  LateAnswers Late;
};

// The colour an OSC 11 answer names, given the text after "11;":
// "rgb:R/G/B" (or "rgba:R/G/B/A") with 1 to 4 hex digits a component.
// Black: every component at most 1/16 of full scale.
BackgroundColour ColourOfAnswer(std::string_view text);

// Takes more bytes from the terminal, sorting answers from keys.
void ScanAnswers(BackgroundAnswers& answers, std::string_view bytes);

// Once the wait is over: without the DA1 answer, what is left goes to
// Late, which drops the rest of an answer begun and holds what may
// begin one; anything else left is a key.
void EndAnswers(BackgroundAnswers& answers);

// Whether the background changes what is drawn: only a colour terminal
// without bce clears differently once PC black is its default
// background.
bool BackgroundMatters(const TerminalCaps& caps);

// Whether inFd and outFd are the same terminal, so that what is asked on
// one is answered on the other.
bool SameTerminal(int inFd, int outFd);

// Sends the query on outFd (a terminal in raw mode) and reads inFd until
// the DA1 answer or waitMs have passed.
BackgroundAnswers AskDefaultBackground(int inFd, int outFd, int waitMs);

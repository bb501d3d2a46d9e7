// The terminal's default background colour, asked once at start-up.
//
// An OSC 11 query ("ESC ] 11 ; ? ESC \") is sent with a primary
// device-attributes request (DA1, "ESC [ c") after it: every terminal
// answers DA1, and answers in order, so its answer ends the wait at
// once whether or not the terminal knows OSC 11.  Whatever else comes
// meanwhile (keys typed during the wait) is handed on as key bytes.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal/terminal_caps.h"

enum class BackgroundColour { Unknown, Black, Other };

// The wait for the answers when the terminal says nothing at all.
constexpr int BackgroundWaitMs = 40;

struct BackgroundAnswers {
  BackgroundColour Colour = BackgroundColour::Unknown;
  bool DeviceAnswered = false;  // the DA1 answer came: nothing more will
  // The bytes that belong to neither answer, in the order they came.
  std::string Keys;
  // The bytes after the last complete item that may still be the start
  // of an answer.
  std::string Unfinished;
};

// The colour an OSC 11 answer names, given the text after "11;":
// "rgb:R/G/B" (or "rgba:R/G/B/A") with 1 to 4 hex digits a component.
// Black: every component at most 1/16 of full scale.
BackgroundColour ColourOfAnswer(std::string_view text);

// Takes more bytes from the terminal, sorting answers from keys.
void ScanAnswers(BackgroundAnswers& answers, std::string_view bytes);

// Once the wait is over: an unfinished answer is dropped, anything else
// left (an Esc typed last) is a key.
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

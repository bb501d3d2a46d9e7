// Turns the screen model into the bytes that bring the terminal up to
// date: a frame diff against what the terminal is known to show.
//
// Pure: no I/O.  The terminal layer keeps one ShownState, hands it with
// the model to RenderFrame and writes the result with one write().
#pragma once

#include <cstdint>
#include <string>

#include "console/pc/screen.h"
#include "console/terminal/terminal_caps.h"

struct ShownCell {
  uint8_t Char = ' ';
  uint8_t Attr = 0x07;
  bool Known = false;  // false: whatever is there must be redrawn
};

// The terminal's graphic rendition as last set.
struct TerminalPen {
  bool Known = false;
  int Foreground = -1;  // terminal colour number; -1 default
  int Background = -1;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
};

// How the model's scan-line shapes look on the terminal.
enum class CursorLook { Unknown, Underline, Block, HalfBlock };

struct ShownState {
  // False: the terminal's contents are unknown (start, after SIGWINCH,
  // after a child program); the next frame clears and repaints.
  bool Valid = false;
  ShownCell Cells[ScreenRows][ScreenColumns];
  int Row = -1;  // terminal cursor, 0-based; -1 unknown
  int Column = -1;
  // The last row of the terminal's scroll region; -1 unknown.  A window
  // scroll leaves it above the last row, so that the next one is a line
  // feed alone; a repaint sets it to the last row.
  int ScrollBottom = -1;
  TerminalPen Pen;
  int Acs = -1;            // alternate character set: -1 unknown, 0 off, 1 on
  int CursorVisible = -1;  // -1 unknown
  CursorLook Look = CursorLook::Unknown;
  // Set once a cursor style was sent, so that stopping resets it.
  bool StyleChanged = false;
  // Terminal size.
  int Rows = ScreenRows;
  int Columns = ScreenColumns;
  // A window too small for the screen has the size notice on its last
  // row (size_notice.h); set once it is drawn there.
  bool NoticeShown = false;
};

// The bytes that make the terminal show the model; updates shown.  The
// model's Scrolls count (window scrolls since the last frame) lets the
// terminal scroll instead of redrawing; the caller resets it.
std::string RenderFrame(ShownState& shown, const ScreenModel& model,
                        const TerminalCaps& caps);

// The look that a start and stop scan line give.
CursorLook LookOfShape(int start, int stop);

// The last row (1..25) holding anything but blanks on black; 0 when the
// screen is empty.
int LastDrawnRow(const ScreenModel& model);

// The model as plain text in the locale's set, one line per row,
// trailing blanks and empty trailing rows cut.
std::string PlainScreenText(const ScreenModel& model,
                            const LocaleCharset& charset);

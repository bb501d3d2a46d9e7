// console/pc/: the PC model: screen, keyboard, tones, line input.
//
// The 80 x 25 text screen model of a DOS PC in colour text mode, in
// memory only: the terminal layer draws it (terminal.h), so that stages
// and tests write and read the same cells.  Rows and columns count
// from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/run_error.h"

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
// Rows 1..WindowBottom scroll; row 25 lies outside the text window.
constexpr int WindowBottom = 24;

struct Cell {
  uint8_t Char = ' ';   // code page 437
  uint8_t Attr = 0x07;  // PC attribute: blink<<7 | background<<4 | foreground
};

struct ScreenModel {
  Cell Cells[ScreenRows][ScreenColumns];
  int Row = 1;
  int Column = 1;
  // Set after a character went into column 80: the cursor stands
  // logically after the row (shown in column 80) until the next
  // character or line end moves it on.
  bool Pending = false;
  bool CursorVisible = false;
  int CursorStart = 7;
  int CursorStop = 7;
  int Foreground = 7;  // 0..31, 16..31 blinking
  int Background = 0;  // 0..15, shown by its low three bits

  // Change tracking for the terminal layer.  Changes counts the
  // operations that changed the cells or the cursor, so that the layer
  // can tell cheaply whether anything is left to draw.  Scrolls counts window
  // scrolls (rows 1..24 up by one) since the layer last drew the model,
  // so that it can scroll the terminal instead of repainting; the layer
  // says when it has drawn them (ScrollsDrawn).
  int Scrolls = 0;
  uint64_t Changes = 0;
};

// The screen as the program has written it.  Only the functions below
// change it; the terminal layer and tests read it here.
const ScreenModel& ScreenContents();

// The terminal layer has drawn the scrolls counted so far.
void ScrollsDrawn();

// Puts a recorded screen back as it was (replaying a frame log).
void LoadScreen(const ScreenModel& model);

// Start-up state: blank cells in grey on black, cursor hidden at row 1,
// column 1 with the shape 7..7, colours 7 on 0.
void ResetScreen();

// The attribute byte that the current colours give a cell.
uint8_t CurrentAttribute();

void ClearScreen();
void SetColors(int foreground, int background,
               CodeLocation where = CodeLocation::current());

// LocateCursor's visible argument.
constexpr int CursorHidden = 0;
constexpr int CursorShown = 1;

// Every argument may be left out; a left-out argument keeps its value.
// Out-of-range values, and a stop without a start, are run-time error 5.
void LocateCursor(std::optional<int> row, std::optional<int> column,
                  std::optional<int> visible = std::nullopt,
                  std::optional<int> start = std::nullopt,
                  std::optional<int> stop = std::nullopt,
                  CodeLocation where = CodeLocation::current());

// Writes the text at the cursor with the wrap rule and the control
// characters of the PC console; with lineEnd, a line end follows.
void WriteText(std::string_view text, bool lineEnd);

// Writes each byte as its glyph, control codes included, one cell each,
// moving on like WriteText but without its step 1 wrap rule and without
// acting on control characters.  For text that came from outside (list
// lines, typed entries) and for prompts.
void WriteGlyphs(std::string_view text);

// The cursor to column 1 of the next row, scrolling the window on row 24
// or 25.
void LineEnd();

// Scrolls rows 1..24 up by one; row 24 becomes blank in the current
// colours.  The cursor does not move.
void ScrollWindow();

// Leaves the cursor after the cell it stands on, as a character written
// in column 80 leaves it: the next character or line end moves on first.
void HoldCursorAfterCell();

int CursorRow();
int CursorColumn();

// The text of one row (1..25) as code page 437 bytes, all 80 cells.
std::string_view RowText(int row);

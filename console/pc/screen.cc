/*
 * Keeps the text screen as cells in the one global Screen, with rows and columns counted from 1.
 * Text passes through StoreGlyph, which takes the current colours and, after column 80, sets
 * Pending instead of moving on. The next glyph or line end then moves the cursor, once. WriteText
 * obeys control codes, while WriteGlyphs stores them as characters. Line ends scroll only the
 * window, so the row below it stays.
 */
#include "console/pc/screen.h"

#include <algorithm>

#include "console/pc/tone.h"
#include "console/run_error.h"

ScreenModel Screen;

namespace {

void BlankRow(int row, uint8_t attr) {
  for (Cell& cell : Screen.Cells[row - 1]) cell = Cell{' ', attr};
}

// Moves the cursor right within the window for code 28 and friends; the
// PC console does not wrap or scroll for them.
void MoveWithinWindow(int rowStep, int columnStep) {
  Screen.Pending = false;
  // A cursor below the window may stay there; one inside cannot leave it downwards.
  int lastRow = Screen.Row > WindowBottom ? ScreenRows : WindowBottom;
  Screen.Row = std::clamp(Screen.Row + rowStep, 1, lastRow);
  Screen.Column = std::clamp(Screen.Column + columnStep, 1, ScreenColumns);
}

// Leaves the pending state before a character is stored.
void ResolvePending() {
  if (Screen.Pending) LineEnd();
}

void StoreGlyph(uint8_t code) {
  ResolvePending();
  Screen.Cells[Screen.Row - 1][Screen.Column - 1] =
      Cell{code, CurrentAttribute()};
  if (Screen.Column == ScreenColumns)
    Screen.Pending = true;
  else
    ++Screen.Column;
}

void WriteCharacter(uint8_t code) {
  switch (code) {
    case 7:
      Beep();
      return;
    // From column 3 this stores six blanks and stops at column 9. In the last stop the column
    // stays at 80, so Pending has to end the loop.
    case 9: {
      // Blanks up to the next column of the form 8k + 1.
      do StoreGlyph(' ');
      while (!Screen.Pending && (Screen.Column - 1) % 8 != 0);
      return;
    }
    case 10:
    case 13:
      LineEnd();
      return;
    case 11:
      Screen.Pending = false;
      Screen.Row = 1;
      Screen.Column = 1;
      return;
    // Clears the window only, whereas ClearScreen blanks every row.
    case 12:
      for (int row = 1; row <= WindowBottom; ++row)
        BlankRow(row, CurrentAttribute());
      Screen.Pending = false;
      Screen.Row = 1;
      Screen.Column = 1;
      Screen.Scrolls = 0;
      return;
    case 28:
      MoveWithinWindow(0, 1);
      return;
    case 29:
      MoveWithinWindow(0, -1);
      return;
    case 30:
      MoveWithinWindow(-1, 0);
      return;
    case 31:
      MoveWithinWindow(1, 0);
      return;
    default:
      StoreGlyph(code);
  }
}

}  // namespace

void ResetScreen() { Screen = ScreenModel{}; }

// Foreground 16 to 31 means blinking: 31 on 1 gives 0x80 + 0x10 + 0x0F = 0x9F. Of the background
// only three bits count, so 9 looks like 1.
uint8_t CurrentAttribute() {
  int blink = Screen.Foreground >= 16 ? 0x80 : 0;
  return static_cast<uint8_t>(blink | (Screen.Background & 7) << 4 |
                              (Screen.Foreground & 15));
}

void ClearScreen() {
  ++Screen.Changes;
  for (int row = 1; row <= ScreenRows; ++row) BlankRow(row, CurrentAttribute());
  Screen.Row = 1;
  Screen.Column = 1;
  Screen.Pending = false;
  // A cleared screen is repainted, not scrolled.
  Screen.Scrolls = 0;
}

void SetColors(int foreground, int background, CodeLocation where) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  Screen.Foreground = foreground;
  Screen.Background = background;
}

void LocateCursor(std::optional<int> row, std::optional<int> column,
                  std::optional<int> visible, std::optional<int> start,
                  std::optional<int> stop, CodeLocation where) {
  auto outside = [](std::optional<int> value, int low, int high) {
    return value && (*value < low || *value > high);
  };
  // Everything is checked before anything is set, and a stop line needs a start line.
  if (outside(row, 1, ScreenRows) || outside(column, 1, ScreenColumns) ||
      outside(visible, 0, 1) || outside(start, 0, 31) || outside(stop, 0, 31) ||
      (stop && !start))
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  ++Screen.Changes;
  // A call that changes only the cursor's look must keep Pending: the line reader makes one while
  // the cursor waits after column 80.
  if (row || column) Screen.Pending = false;
  if (row) Screen.Row = *row;
  if (column) Screen.Column = *column;
  if (visible) Screen.CursorVisible = *visible == 1;
  if (start) {
    Screen.CursorStart = *start;
    Screen.CursorStop = stop ? *stop : *start;
  }
}

void WriteText(std::string_view text, bool lineEnd) {
  ++Screen.Changes;
  // At column 78 three characters still fit and a fourth moves the whole text down. Text too long
  // for a full row starts at column 1 and wraps.
  int left = ScreenColumns - CursorColumn() + 1;
  if (!text.empty() && static_cast<int>(text.size()) > left &&
      CursorColumn() != 1)
    LineEnd();
  for (char c : text) WriteCharacter(static_cast<uint8_t>(c));
  if (lineEnd) LineEnd();
}

void WriteGlyphs(std::string_view text) {
  ++Screen.Changes;
  for (char c : text) StoreGlyph(static_cast<uint8_t>(c));
}

void LineEnd() {
  ++Screen.Changes;
  Screen.Pending = false;
  Screen.Column = 1;
  // From the row below the window, too, this scrolls and puts the cursor on the window's last row.
  if (Screen.Row >= WindowBottom) {
    ScrollWindow();
    Screen.Row = WindowBottom;
  } else {
    ++Screen.Row;
  }
}

// Leaves the cursor where it is, so callers adjust their own row.
void ScrollWindow() {
  ++Screen.Changes;
  std::copy(&Screen.Cells[1][0], &Screen.Cells[WindowBottom][0],
            &Screen.Cells[0][0]);
  BlankRow(WindowBottom, CurrentAttribute());
  ++Screen.Scrolls;
}

// Reports where the next glyph will go; on the window's last row that is the same row, after a
// scroll.
int CursorRow() {
  if (!Screen.Pending) return Screen.Row;
  return Screen.Row >= WindowBottom ? WindowBottom : Screen.Row + 1;
}

int CursorColumn() { return Screen.Pending ? 1 : Screen.Column; }

// The view points into one static buffer, so the next call overwrites it.
std::string_view RowText(int row) {
  static char text[ScreenColumns];
  for (int column = 0; column < ScreenColumns; ++column)
    text[column] = static_cast<char>(Screen.Cells[row - 1][column].Char);
  return std::string_view(text, ScreenColumns);
}

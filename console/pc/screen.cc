/*
 * Keeps one 80 x 25 screen in memory and applies text, control codes, cursor moves and colours to
 * it. WriteText interprets control codes and WriteGlyphs does not, but both store characters
 * through StoreGlyph, which hands over to LineEnd and so to ScrollWindow when a row is full. The
 * move to the next row is put off: filling column 80 only sets Pending, and the next character or
 * line end carries it out.
 */
#include "console/pc/screen.h"

#include <algorithm>

#include "console/pc/tone.h"
#include "console/run_error.h"

namespace {

// The PC's text screen, and the row RowText returns.
struct ScreenState {
  ScreenModel Model;
  // Kept outside Model, so that loading or resetting a screen does not touch it.
  char RowTextBuffer[ScreenColumns] = {};
};
ScreenState VideoMemory;

// Takes a row from 1 and does not check it; the array counts from 0.
void BlankRow(int row, uint8_t attr) {
  for (Cell& cell : VideoMemory.Model.Cells[row - 1]) cell = Cell{' ', attr};
}

// Moves the cursor right within the window for code 28 and friends; the
// PC console does not wrap or scroll for them.
void MoveWithinWindow(int rowStep, int columnStep) {
  // While pending, Column is still 80, so code 29 goes to column 79 and code 28 stays in 80.
  VideoMemory.Model.Pending = false;
  // A cursor already on row 25 may stay there; with the limit at 24 the clamp would pull it into
  // the window.
  int lastRow =
      VideoMemory.Model.Row > WindowBottom ? ScreenRows : WindowBottom;
  VideoMemory.Model.Row =
      std::clamp(VideoMemory.Model.Row + rowStep, 1, lastRow);
  VideoMemory.Model.Column =
      std::clamp(VideoMemory.Model.Column + columnStep, 1, ScreenColumns);
}

// Leaves the pending state before a character is stored.
void ResolvePending() {
  if (VideoMemory.Model.Pending) LineEnd();
}

void StoreGlyph(uint8_t code) {
  // Must come before the cell is chosen, because it can change both row and column and, on row 24,
  // scroll the window.
  ResolvePending();
  VideoMemory.Model
      .Cells[VideoMemory.Model.Row - 1][VideoMemory.Model.Column - 1] =
      Cell{code, CurrentAttribute()};
  // Column stays at 80 instead of becoming 81, so the cell index stays in range and a full row
  // does not scroll by itself.
  if (VideoMemory.Model.Column == ScreenColumns)
    VideoMemory.Model.Pending = true;
  else
    ++VideoMemory.Model.Column;
}

void WriteCharacter(uint8_t code) {
  switch (code) {
    case 7:
      Beep();
      return;
    // Writes at least one blank: seven from column 2, eight from column 9. Past column 73 there is
    // no further stop on the row, so the loop ends once column 80 is filled.
    case 9: {
      // Blanks up to the next column of the form 8k + 1.
      do StoreGlyph(' ');
      while (!VideoMemory.Model.Pending &&
             (VideoMemory.Model.Column - 1) % 8 != 0);
      return;
    }
    // Either code is a whole line end, so the pair 13, 10 moves two rows.
    case 10:
    case 13:
      LineEnd();
      return;
    case 11:
      VideoMemory.Model.Pending = false;
      VideoMemory.Model.Row = 1;
      VideoMemory.Model.Column = 1;
      return;
    // Unlike ClearScreen this leaves row 25 as it is.
    case 12:
      for (int row = 1; row <= WindowBottom; ++row)
        BlankRow(row, CurrentAttribute());
      VideoMemory.Model.Pending = false;
      VideoMemory.Model.Row = 1;
      VideoMemory.Model.Column = 1;
      VideoMemory.Model.Scrolls = 0;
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

void ResetScreen() { VideoMemory.Model = ScreenModel{}; }

const ScreenModel& ScreenContents() { return VideoMemory.Model; }

void ScrollsDrawn() { VideoMemory.Model.Scrolls = 0; }

// Takes over the recorded cursor, colours and counters along with the cells.
void LoadScreen(const ScreenModel& model) { VideoMemory.Model = model; }

uint8_t CurrentAttribute() {
  // Foregrounds 16 to 31 are colours 0 to 15 with the blink bit. 31 on 9 gives 0x80 + 0x10 + 0x0F
  // = 0x9F, since only the low three bits of the background count.
  int blink = VideoMemory.Model.Foreground >= 16 ? 0x80 : 0;
  return static_cast<uint8_t>(blink | (VideoMemory.Model.Background & 7) << 4 |
                              (VideoMemory.Model.Foreground & 15));
}

void ClearScreen() {
  ++VideoMemory.Model.Changes;
  for (int row = 1; row <= ScreenRows; ++row) BlankRow(row, CurrentAttribute());
  VideoMemory.Model.Row = 1;
  VideoMemory.Model.Column = 1;
  VideoMemory.Model.Pending = false;
  // A cleared screen is repainted, not scrolled.
  VideoMemory.Model.Scrolls = 0;
}

void SetColors(int foreground, int background, CodeLocation where) {
  // Both values are checked before either is stored, so a refused call changes nothing.
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  VideoMemory.Model.Foreground = foreground;
  VideoMemory.Model.Background = background;
}

void LocateCursor(std::optional<int> row, std::optional<int> column,
                  std::optional<int> visible, std::optional<int> start,
                  std::optional<int> stop, CodeLocation where) {
  // A left-out argument is never outside its range.
  auto outside = [](std::optional<int> value, int low, int high) {
    return value && (*value < low || *value > high);
  };
  if (outside(row, 1, ScreenRows) || outside(column, 1, ScreenColumns) ||
      outside(visible, 0, 1) || outside(start, 0, 31) || outside(stop, 0, 31) ||
      (stop && !start))
    RaiseError(ErrorNumber::IllegalFunctionCall, where);
  ++VideoMemory.Model.Changes;
  // A call that sets only visibility or shape keeps the pending state. Line input relies on this
  // when it shows its cursor after a full row.
  if (row || column) VideoMemory.Model.Pending = false;
  if (row) VideoMemory.Model.Row = *row;
  if (column) VideoMemory.Model.Column = *column;
  if (visible) VideoMemory.Model.CursorVisible = *visible == 1;
  if (start) {
    VideoMemory.Model.CursorStart = *start;
    // A start alone gives a cursor one line high; the earlier stop is not kept.
    VideoMemory.Model.CursorStop = stop ? *stop : *start;
  }
}

void WriteText(std::string_view text, bool lineEnd) {
  ++VideoMemory.Model.Changes;
  // A pending cursor counts as column 1 with 80 cells left, so the wrap rule adds no line end for
  // it.
  int left = ScreenColumns - CursorColumn() + 1;
  // Text too long for the rest of the row starts on the next one, but in column 1 it starts where
  // it is, however long. The size counts control codes too.
  if (!text.empty() && static_cast<int>(text.size()) > left &&
      CursorColumn() != 1)
    LineEnd();
  for (char c : text) WriteCharacter(static_cast<uint8_t>(c));
  if (lineEnd) LineEnd();
}

void WriteGlyphs(std::string_view text) {
  ++VideoMemory.Model.Changes;
  for (char c : text) StoreGlyph(static_cast<uint8_t>(c));
}

void LineEnd() {
  ++VideoMemory.Model.Changes;
  VideoMemory.Model.Pending = false;
  VideoMemory.Model.Column = 1;
  // Row 25 is included: a line end there scrolls the window and puts the cursor on row 24.
  if (VideoMemory.Model.Row >= WindowBottom) {
    ScrollWindow();
    VideoMemory.Model.Row = WindowBottom;
  } else {
    ++VideoMemory.Model.Row;
  }
}

void ScrollWindow() {
  ++VideoMemory.Model.Changes;
  // Copies rows 2 to 24 onto rows 1 to 23. The end pointer is the start of row 25, which is not
  // copied. The ranges overlap, and std::copy allows that here because the target begins before
  // the source.
  std::copy(&VideoMemory.Model.Cells[1][0],
            &VideoMemory.Model.Cells[WindowBottom][0],
            &VideoMemory.Model.Cells[0][0]);
  BlankRow(WindowBottom, CurrentAttribute());
  ++VideoMemory.Model.Scrolls;
}

// Sets only the flag, so the caller first places the cursor on the cell in question.
void HoldCursorAfterCell() { VideoMemory.Model.Pending = true; }

int CursorRow() {
  // While pending, the place of the next character is reported. From row 24 that is row 24 again,
  // because the move will scroll.
  if (!VideoMemory.Model.Pending) return VideoMemory.Model.Row;
  return VideoMemory.Model.Row >= WindowBottom ? WindowBottom
                                               : VideoMemory.Model.Row + 1;
}

int CursorColumn() {
  return VideoMemory.Model.Pending ? 1 : VideoMemory.Model.Column;
}

// The view points into one shared buffer and holds only until the next call.
std::string_view RowText(int row) {
  char* text = VideoMemory.RowTextBuffer;
  for (int column = 0; column < ScreenColumns; ++column)
    text[column] =
        static_cast<char>(VideoMemory.Model.Cells[row - 1][column].Char);
  return std::string_view(text, ScreenColumns);
}

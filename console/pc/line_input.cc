#include "console/pc/line_input.h"

#include <algorithm>

#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "console/run_error.h"

namespace {

// Where the entry is echoed: its first cell, which moves up when the
// window scrolls under a long entry, and how many cells it last used.
struct EchoArea {
  int StartRow = 1;
  int StartColumn = 1;
  int Shown = 0;
};

struct CellPlace {
  int Row;
  int Column;
};

CellPlace PlaceOf(const EchoArea& area, int index) {
  int linear = area.StartColumn - 1 + index;
  return {area.StartRow + linear / ScreenColumns, linear % ScreenColumns + 1};
}

// Scrolls the window until the entry's cell `index` lies inside it, as
// the PC's echo does when it runs past the end of row 24.  An entry that
// starts on row 25 never scrolls (its capacity keeps it on the row).
void MakeRoom(EchoArea& area, int index) {
  while (area.StartRow <= WindowBottom &&
         PlaceOf(area, index).Row > WindowBottom) {
    ScrollWindow();
    --area.StartRow;
  }
}

void PlaceCursor(EchoArea& area, int index) {
  MakeRoom(area, index);
  CellPlace place = PlaceOf(area, index);
  LocateCursor(place.Row, place.Column);
}

// The cursor where the next typed character goes.  Right after an entry
// whose last character filled column 80 that cell lies on the next row,
// which the entry does not reach yet: the cursor then waits after column
// 80 as WriteText leaves it, so that the next character or the final
// line end moves one row, not two (and the window does not scroll
// before anything needs the row).
void PlaceEntryCursor(EchoArea& area, int index, int length) {
  if (index == 0 || index != length || PlaceOf(area, index).Column != 1) {
    PlaceCursor(area, index);
    return;
  }
  PlaceCursor(area, index - 1);
  HoldCursorAfterCell();
}

// Echoes the entry from `from` to its end as glyphs, and blanks the
// cells that a shorter entry no longer uses.
void Redraw(EchoArea& area, const std::string& text, int from) {
  int length = static_cast<int>(text.size());
  int end = std::max(length, area.Shown);
  if (from < end) {
    MakeRoom(area, end - 1);
    PlaceCursor(area, from);
    std::string cells = from < length ? text.substr(from) : std::string();
    cells.append(end - std::max(from, length), ' ');
    WriteGlyphs(cells);
  }
  area.Shown = length;
}

// The cursor as LocateCursor left it before the read.
struct CursorLook {
  bool Visible;
  int Start;
  int Stop;
};

// While the reader waits the cursor is shown: in its own shape, or the
// lower half of the cell in the reader's insert mode.
void ShowWaitingCursor(const CursorLook& before, const LineEntry& entry) {
  if (entry.Insert)
    LocateCursor(std::nullopt, std::nullopt, 1, 4, 7);
  else
    LocateCursor(std::nullopt, std::nullopt, 1, before.Start, before.Stop);
}

void RestoreCursor(const CursorLook& before) {
  LocateCursor(std::nullopt, std::nullopt, before.Visible ? 1 : 0, before.Start,
               before.Stop);
}

std::string ReadKeyboardLine(std::string_view prompt) {
  WriteGlyphs(prompt);
  // A prompt that filled column 80 leaves the entry on the next row.
  if (ScreenContents().Pending) LineEnd();

  EchoArea area{CursorRow(), CursorColumn(), 0};
  LineEntry entry;
  if (area.StartRow > WindowBottom)
    entry.Capacity = std::min(MaxEntryLength, ScreenColumns - area.StartColumn);

  // A read that ends through a run-time error (Ctrl+C) leaves the cursor
  // shown, as the user saw it, for the report that follows.
  const ScreenModel& screen = ScreenContents();
  CursorLook before{screen.CursorVisible, screen.CursorStart,
                    screen.CursorStop};
  for (;;) {
    ShowWaitingCursor(before, entry);
    KeyResult result = ApplyKey(entry, WaitKey());
    if (result.Break) RaiseBreak();
    Redraw(area, entry.Text, result.ChangedFrom);
    if (result.Ended) {
      // The line end goes below the whole entry, wherever the cursor was.
      int length = static_cast<int>(entry.Text.size());
      PlaceEntryCursor(area, length, length);
      break;
    }
    PlaceEntryCursor(area, entry.Position, static_cast<int>(entry.Text.size()));
    if (result.Refused) Beep();
  }
  RestoreCursor(before);
  LineEnd();
  return entry.Text;
}

}  // namespace

std::string ReadLine(std::string_view prompt, CodeLocation where) {
  CallerScope caller(where);
  return ReadKeyboardLine(prompt);
}

std::string ReadItem(std::string_view prompt, CodeLocation where) {
  CallerScope caller(where);
  for (;;) {
    std::string entry = ReadKeyboardLine(prompt);
    if (std::optional<std::string> item = ExtractItem(entry)) return *item;
    LineEnd();
    WriteText("Redo from start", true);
  }
}

std::optional<std::string> ExtractItem(std::string_view entry) {
  size_t start = entry.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string();
  std::string_view rest = entry.substr(start);
  std::string_view item;
  std::string_view after;
  if (rest.front() == '"') {
    size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string(rest.substr(1));
    item = rest.substr(1, close - 1);
    after = rest.substr(close + 1);
  } else {
    if (rest.find(',') != std::string_view::npos) return std::nullopt;
    item = rest.substr(0, rest.find_last_not_of(' ') + 1);
  }
  // After the item only blanks may follow.
  if (after.find_first_not_of(' ') != std::string_view::npos)
    return std::nullopt;
  return std::string(item);
}

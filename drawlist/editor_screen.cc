/*
 * Draws the editor's state with screen calls: the window of list lines, the cursor and the key
 * legend. The lines are read by following the store's NextLine chain from TopLine, so the window
 * must be computed before a redraw. Drawing the legend moves the cursor, so that routine saves and
 * restores the position itself, while after a one-row scroll the caller places the cursor.
 */
#include "drawlist/editor_screen.h"

#include <string>

#include "console/dos/text_rules.h"
#include "console/pc/screen.h"

namespace {

constexpr int ListForeground = 15;
constexpr int ListBackground = 0;
constexpr int LegendForeground = 0;
constexpr int LegendBackground = 3;
constexpr int LegendColumn = 30;
constexpr int LegendWidth = 20;
// The ten legend rows fill rows 1 to 10, so row 11 stays free above this one.
constexpr int UnshownRow = 12;

constexpr int CursorTop = 7;
constexpr int OvertypeStop = 7;
constexpr int InsertStop = 1;

const char* const LegendRows[] = {
    "                    ", " ESC  ABORT         ", " F1   EDIT COMMANDS ",
    " F2                 ", " F3   DELETE A LINE ", " F4                 ",
    " F5                 ", "                    ", " F9   PRINT LISTING ",
    " F10  SAVE AND EXIT ",
};

// " 101 LINES NOT SHOWN", shortened when the count needs the room.
std::string UnshownText(size_t count) {
  std::string number = NumberText(static_cast<int32_t>(count));
  std::string text =
      number + (count == 1 ? " LINE NOT SHOWN" : " LINES NOT SHOWN");
  // Three digits just fit, as in the text above; 1000 would need 21 columns, so the word LINES
  // goes.
  if (static_cast<int>(text.size()) > LegendWidth) text = number + " NOT SHOWN";
  return FitText(text, LegendWidth);
}

}  // namespace

void UseListColours() { SetColors(ListForeground, ListBackground); }

void PlaceCursor(const EditorState& window) {
  LocateCursor(window.CurRow, window.CurCol, CursorShown, CursorTop,
               window.InsertMode ? InsertStop : OvertypeStop);
}

void ShowCursorShape(const EditorState& window) {
  LocateCursor(std::nullopt, std::nullopt, CursorShown, CursorTop,
               window.InsertMode ? InsertStop : OvertypeStop);
}

void RedrawWindow(const EditSession& session) {
  const LineStore& store = session.Store;
  const EditorState& window = session.Window;
  ClearScreen();
  // BottomLine is left out of the loop and written without a line end, which on the last row would
  // scroll the top line away. The test for 0 stops at the end of the chain.
  for (int16_t line = window.TopLine; line != window.BottomLine && line != 0;
       line = store.NextLine[line]) {
    WriteGlyphs(store.LineText[line]);
    LineEnd();
  }
  WriteGlyphs(store.LineText[window.BottomLine]);
  PlaceCursor(window);
}

void ScrollInCurrentLine(const EditSession& session) {
  // A line end on the last row is what scrolls the screen; CurLine must already be the new line.
  LocateCursor(WindowBottom, session.Window.CurCol);
  LineEnd();
  WriteGlyphs(session.Store.LineText[session.Store.CurLine]);
}

void ShowKeyLegend(const LineStore& store) {
  int row = CursorRow();
  int column = CursorColumn();
  SetColors(LegendForeground, LegendBackground);
  int legendRow = 1;
  for (const char* text : LegendRows) {
    LocateCursor(legendRow++, LegendColumn);
    WriteText(text, true);
  }
  if (store.UnshownLines.Count != 0) {
    LocateCursor(UnshownRow, LegendColumn);
    WriteText(UnshownText(store.UnshownLines.Count), true);
  }
  LocateCursor(row, column, 1);
  UseListColours();
}

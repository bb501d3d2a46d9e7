#include "drawlist/list_editor.h"

#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/dos/text_rules.h"
#include "drawlist/line_store.h"

int16_t CurRow = 1;
int16_t CurCol = 1;
int16_t TopLine = 1;
int16_t BottomLine = 1;
bool InsertMode = false;

namespace {

constexpr int ListForeground = 15;
constexpr int ListBackground = 0;
constexpr int LegendForeground = 0;
constexpr int LegendBackground = 3;
constexpr int LegendColumn = 30;
constexpr int LegendWidth = 20;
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
  if (static_cast<int>(text.size()) > LegendWidth) text = number + " NOT SHOWN";
  return FitText(text, LegendWidth);
}

}  // namespace

void PlaceCursor() {
  LocateCursor(CurRow, CurCol, 1, CursorTop,
               InsertMode ? InsertStop : OvertypeStop);
}

void ShowCursorShape() {
  LocateCursor(std::nullopt, std::nullopt, 1, CursorTop,
               InsertMode ? InsertStop : OvertypeStop);
}

void EndLineEdit() {
  InsertMode = false;
  ShowCursorShape();
  CommitLine();
}

void ComputeWindow() {
  TopLine = CurLine;
  for (int row = CurRow; row > 1 && PrevLine[TopLine] != 0; --row)
    TopLine = PrevLine[TopLine];
  BottomLine = CurLine;
  for (int row = CurRow; row < WindowBottom && NextLine[BottomLine] != 0; ++row)
    BottomLine = NextLine[BottomLine];
}

void RedrawWindow() {
  ClearScreen();
  for (int16_t line = TopLine; line != BottomLine && line != 0;
       line = NextLine[line]) {
    WriteGlyphs(LineText[line]);
    LineEnd();
  }
  WriteGlyphs(LineText[BottomLine]);
  PlaceCursor();
}

void ShowKeyLegend() {
  int row = CursorRow();
  int column = CursorColumn();
  SetColors(LegendForeground, LegendBackground);
  int legendRow = 1;
  for (const char* text : LegendRows) {
    LocateCursor(legendRow++, LegendColumn);
    WriteText(text, true);
  }
  if (!UnshownLines.empty()) {
    LocateCursor(UnshownRow, LegendColumn);
    WriteText(UnshownText(UnshownLines.size()), true);
  }
  LocateCursor(row, column, 1);
  SetColors(ListForeground, ListBackground);
}

void EditList() {
  SetColors(ListForeground, ListBackground);
  InitPool();
  InsertMode = false;
  ShowCursorShape();
  LoadList();
  CurRow = 1;
  CurCol = 1;
  EndLineEdit();
  ComputeWindow();
  RedrawWindow();
  ShowKeyLegend();
  while (HandleEditorKey(WaitKey())) {
  }
}

#include "drawlist/list_editor.h"

#include "console/dos/text_rules.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "drawlist/line_store.h"

EditorState Editor;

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
  LocateCursor(Editor.CurRow, Editor.CurCol, CursorShown, CursorTop,
               Editor.InsertMode ? InsertStop : OvertypeStop);
}

void ShowCursorShape() {
  LocateCursor(std::nullopt, std::nullopt, CursorShown, CursorTop,
               Editor.InsertMode ? InsertStop : OvertypeStop);
}

void EndLineEdit() {
  Editor.InsertMode = false;
  ShowCursorShape();
  CommitLine();
}

void ComputeWindow() {
  Editor.TopLine = Store.CurLine;
  for (int row = Editor.CurRow; row > 1 && Store.PrevLine[Editor.TopLine] != 0;
       --row)
    Editor.TopLine = Store.PrevLine[Editor.TopLine];
  Editor.BottomLine = Store.CurLine;
  for (int row = Editor.CurRow;
       row < WindowBottom && Store.NextLine[Editor.BottomLine] != 0; ++row)
    Editor.BottomLine = Store.NextLine[Editor.BottomLine];
}

void RedrawWindow() {
  ClearScreen();
  for (int16_t line = Editor.TopLine; line != Editor.BottomLine && line != 0;
       line = Store.NextLine[line]) {
    WriteGlyphs(Store.LineText[line]);
    LineEnd();
  }
  WriteGlyphs(Store.LineText[Editor.BottomLine]);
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
  if (Store.UnshownLines.Count != 0) {
    LocateCursor(UnshownRow, LegendColumn);
    WriteText(UnshownText(Store.UnshownLines.Count), true);
  }
  LocateCursor(row, column, 1);
  SetColors(ListForeground, ListBackground);
}

void ShowFirstScreen() {
  Editor.CurRow = 1;
  Editor.CurCol = 1;
  EndLineEdit();
  ComputeWindow();
  RedrawWindow();
  ShowKeyLegend();
}

int32_t EditList(const std::string& editFile) {
  SetColors(ListForeground, ListBackground);
  InitPool();
  Editor.InsertMode = false;
  ShowCursorShape();
  LoadList(editFile);
  ShowFirstScreen();
  for (;;) {
    if (std::optional<int32_t> saved = HandleEditorKey(WaitKey()))
      return *saved;
  }
}

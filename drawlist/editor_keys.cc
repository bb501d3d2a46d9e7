// The list editor's keys, tested in a fixed order: the first match acts.
#include "console/dos/channels.h"
#include "console/pc/key_codes.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "console/run_report.h"
#include "drawlist/line_store.h"
#include "drawlist/list_editor.h"

namespace {

constexpr int PageLines = 23;
// Up on row 1 moves the view back less than a page, so that the line the
// cursor was on stays in the window.
constexpr int UpViewLines = 22;

// The number of the row that the line stands on, counted from TopLine.
int16_t RowOfLine(int16_t line) {
  int16_t row = 1;
  for (int16_t shown = Editor.TopLine; shown != line && shown != 0;
       shown = Store.NextLine[shown])
    ++row;
  return row;
}

void ToggleInsert() {
  Editor.InsertMode = !Editor.InsertMode;
  ShowCursorShape();
}

void Home() {
  if (Editor.CurCol > 1) {
    Editor.CurCol = 1;
    Editor.InsertMode = false;
    PlaceCursor();
    return;
  }
  EndLineEdit();
  ComputeWindow();
  int16_t row = Editor.CurRow;
  if (row > 1) {
    while (Editor.TopLine != Store.CurLine) {
      BackLine();
      --row;
    }
  }
  if (Editor.CurRow == 1) WarningTone();
  Editor.CurRow = row;
  PlaceCursor();
}

void Tab() {
  int next = ((Editor.CurCol + 2) & ~1) + 1;
  if (next <= LineWidth) Editor.CurCol = static_cast<int16_t>(next);
  if (next == LineWidth - 1) WarningTone();
  Editor.InsertMode = false;
  PlaceCursor();
}

void Down() {
  EndLineEdit();
  if (!AdvanceLine()) {
    PlaceCursor();
    return;
  }
  if (++Editor.CurRow <= WindowBottom) {
    PlaceCursor();
    return;
  }
  Editor.CurRow = WindowBottom;
  LocateCursor(WindowBottom, Editor.CurCol);
  LineEnd();
  WriteGlyphs(Store.LineText[Store.CurLine]);
  PlaceCursor();
}

void Backspace() {
  HoldLine();
  Store.EditBuffer[Editor.CurCol - 1] = ' ';
  WriteGlyphs(" ");
  if (Editor.CurCol == 1)
    WarningTone();
  else
    --Editor.CurCol;
  Editor.InsertMode = false;
  PlaceCursor();
}

// Ends the line edit and moves the window by up to `limit` lines, back
// or forward, while there is a line beyond it; with the cursor's line
// when carryCurrent, so that CurRow stays.  Returns the lines moved.
int ShiftView(int limit, bool forward, bool carryCurrent) {
  EndLineEdit();
  ComputeWindow();
  int moved = 0;
  while (moved < limit && (forward ? Store.NextLine[Editor.BottomLine]
                                   : Store.PrevLine[Editor.TopLine]) != 0) {
    if (carryCurrent) forward ? AdvanceLine() : BackLine();
    Editor.TopLine = forward ? Store.NextLine[Editor.TopLine]
                             : Store.PrevLine[Editor.TopLine];
    Editor.BottomLine = forward ? Store.NextLine[Editor.BottomLine]
                                : Store.PrevLine[Editor.BottomLine];
    ++moved;
  }
  return moved;
}

// The view moves back; the cursor's line stays current, lower down, and
// the window is filled down to row 24 again.
void ViewBack() {
  WarningTone();
  Editor.CurRow = static_cast<int16_t>(Editor.CurRow +
                                       ShiftView(UpViewLines, false, false));
  ComputeWindow();
  RedrawWindow();
}

void Up() {
  if (Editor.CurRow == 1) {
    ViewBack();
    return;
  }
  EndLineEdit();
  if (!BackLine()) {
    WarningTone();
    return;
  }
  --Editor.CurRow;
  PlaceCursor();
}

// Left and Right: a step within the line, the tone at its edge.
void StepColumn(int step) {
  int column = Editor.CurCol + step;
  if (column < 1 || column > LineWidth) {
    WarningTone();
    return;
  }
  Editor.CurCol = static_cast<int16_t>(column);
  Editor.InsertMode = false;
  PlaceCursor();
}

void PageUp() {
  ShiftView(PageLines, false, true);
  if (Editor.CurRow == 1) WarningTone();
  // Filled down to row 24 again when the window was short.
  ComputeWindow();
  RedrawWindow();
}

void PageDown() {
  if (ShiftView(PageLines, true, true) == 0) WarningTone();
  RedrawWindow();
}

void EndColumn() {
  Editor.CurCol = LineWidth;
  Editor.InsertMode = false;
  PlaceCursor();
}

void DeleteCharacter() {
  HoldLine();
  std::string tail = Store.EditBuffer.substr(Editor.CurCol) + " ";
  WriteGlyphs(tail);
  Store.EditBuffer.replace(Editor.CurCol - 1, std::string::npos, tail);
  Editor.InsertMode = false;
  PlaceCursor();
}

void DeleteCurrentLine() {
  if (Store.NextLine[Store.CurLine] == 0 && Store.PrevLine[Store.CurLine] == 0)
    return;
  DeleteLine();
  ComputeWindow();
  // With the last line gone while the whole list stands from row 1, the
  // window cannot put the new current line on CurRow: the cursor follows
  // the line instead.
  int16_t row = RowOfLine(Store.CurLine);
  if (row != Editor.CurRow) {
    Editor.CurRow = row;
    ComputeWindow();
  }
  RedrawWindow();
}

void TypeCharacter(char typed) {
  HoldLine();
  std::string tail(1, typed);
  if (Editor.InsertMode) {
    tail +=
        Store.EditBuffer.substr(Editor.CurCol - 1, LineWidth - Editor.CurCol);
    Store.EditBuffer.replace(Editor.CurCol - 1, std::string::npos, tail);
  } else {
    Store.EditBuffer[Editor.CurCol - 1] = typed;
  }
  if (Editor.CurCol == LineWidth) WarningTone();
  WriteGlyphs(tail);
  if (Editor.CurCol < LineWidth) ++Editor.CurCol;
  PlaceCursor();
}

// No DOS name holds these, and in the batch file made from the list DOS
// would take them for redirections and a pipe.
bool IsRedirection(const std::string& key) {
  return key == "<" || key == ">" || key == "|";
}

bool IsRefusedFunctionKey(const std::string& key) {
  if (key == Keys::F2 || key == Keys::AltMinus || key == Keys::AltEquals)
    return true;
  return key.size() == 2 && key[0] == '\0' && key[1] >= 62 && key[1] <= 67;
}

}  // namespace

std::optional<int32_t> HandleEditorKey(const std::string& key) {
  if (key == Keys::Esc) {
    CloseAll();
    ClearScreen();
    EndProgram();
  }
  if (key == Keys::Ins) {
    ToggleInsert();
  } else if (key == Keys::Home) {
    Home();
  } else if (key == Keys::Tab) {
    Tab();
  } else if (key == Keys::Enter) {
    Editor.CurCol = 1;
    Down();
  } else if (key == Keys::Down) {
    Down();
  } else if (key == Keys::Backspace) {
    Backspace();
  } else if (key == Keys::Up) {
    Up();
  } else if (key == Keys::Left) {
    StepColumn(-1);
  } else if (key == Keys::Right) {
    StepColumn(1);
  } else if (key == Keys::PgUp) {
    PageUp();
  } else if (key == Keys::PgDn) {
    PageDown();
  } else if (key == Keys::End) {
    EndColumn();
  } else if (key == Keys::Del) {
    DeleteCharacter();
  } else if (key == Keys::F1) {
    ShowKeyLegend();
  } else if (key == Keys::F3) {
    DeleteCurrentLine();
  } else if (key == Keys::F10) {
    EndLineEdit();
    int32_t drawingCount = SaveList();
    CloseAll();
    return drawingCount;
  } else if (IsRefusedFunctionKey(key) || IsRedirection(key)) {
    WarningTone();
  } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) > 31) {
    TypeCharacter(key[0]);
  }
  return std::nullopt;
}

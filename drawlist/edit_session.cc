/*
 * Moves the cursor, the current line and the visible window over a linked list of lines, in which
 * link 0 marks either end, and edits the current line's text. The window is derived: ComputeWindow
 * finds its first and last line from CurLine and CurRow, so those two must agree before it is
 * called. Text changes go to EditBuffer after HoldLine, and EndLineEdit commits them. Many of the
 * functions return what happened, such as a scroll or the text changed on the row.
 */
#include "drawlist/edit_session.h"

#include "console/pc/screen.h"

void EndLineEdit(EditSession& session) {
  session.Window.InsertMode = false;
  CommitLine(session.Store);
}

void ToggleInsert(EditSession& session) {
  session.Window.InsertMode = !session.Window.InsertMode;
}

// CurRow is set before ComputeWindow, which counts from it: with row 1 the current line becomes
// the top line.
void StartWindow(EditSession& session) {
  session.Window.CurRow = 1;
  session.Window.CurCol = 1;
  EndLineEdit(session);
  ComputeWindow(session);
}

// Walks up at most CurRow - 1 links and down at most WindowBottom - CurRow, stopping early at an
// end of the list. CurRow itself is not corrected when too few lines lie above.
void ComputeWindow(EditSession& session) {
  const LineStore& store = session.Store;
  EditorState& window = session.Window;
  window.TopLine = store.CurLine;
  for (int row = window.CurRow; row > 1 && store.PrevLine[window.TopLine] != 0;
       --row)
    window.TopLine = store.PrevLine[window.TopLine];
  window.BottomLine = store.CurLine;
  for (int row = window.CurRow;
       row < WindowBottom && store.NextLine[window.BottomLine] != 0; ++row)
    window.BottomLine = store.NextLine[window.BottomLine];
}

// Counts links from TopLine, which is row 1. A line not found from there on gives one more than
// the number of lines walked.
int16_t RowOfLine(const EditSession& session, int16_t line) {
  int16_t row = 1;
  for (int16_t shown = session.Window.TopLine; shown != line && shown != 0;
       shown = session.Store.NextLine[shown])
    ++row;
  return row;
}

// Moves both window edges a line at a time, up to limit or the end of the list, and returns the
// steps made: with two lines left beyond the edge, a limit of 5 gives 2. With carryCurrent the
// current line moves along and CurRow stays right; without it the caller must adjust CurRow.
int ShiftView(EditSession& session, int limit, bool forward,
              bool carryCurrent) {
  LineStore& store = session.Store;
  EditorState& window = session.Window;
  ComputeWindow(session);
  int moved = 0;
  while (moved < limit && (forward ? store.NextLine[window.BottomLine]
                                   : store.PrevLine[window.TopLine]) != 0) {
    if (carryCurrent) forward ? AdvanceLine(store) : BackLine(store);
    window.TopLine = forward ? store.NextLine[window.TopLine]
                             : store.PrevLine[window.TopLine];
    window.BottomLine = forward ? store.NextLine[window.BottomLine]
                                : store.PrevLine[window.BottomLine];
    ++moved;
  }
  return moved;
}

// Does not check the column; it must be within 1 to LineWidth.
void MoveToColumn(EditSession& session, int column) {
  session.Window.CurCol = static_cast<int16_t>(column);
  session.Window.InsertMode = false;
}

bool MoveToTopRow(EditSession& session) {
  ComputeWindow(session);
  EditorState& window = session.Window;
  int16_t row = window.CurRow;
  if (row > 1) {
    while (window.TopLine != session.Store.CurLine) {
      BackLine(session.Store);
      --row;
    }
  }
  // Taken before CurRow is overwritten, since the result tells where the cursor was.
  const bool wasBelowTop = window.CurRow != 1;
  window.CurRow = row;
  return wasBelowTop;
}

// The target is always odd: column 1 goes to 3, column 2 to 5 and column 3 also to 5. A target
// beyond LineWidth leaves the cursor in place, but insert mode still ends.
bool MoveToNextTab(EditSession& session) {
  EditorState& window = session.Window;
  int next = ((window.CurCol + 2) & ~1) + 1;
  if (next <= LineWidth) window.CurCol = static_cast<int16_t>(next);
  window.InsertMode = false;
  return next != LineWidth - 1;
}

// A step off either end changes nothing, so insert mode survives it.
bool StepColumn(EditSession& session, int step) {
  int column = session.Window.CurCol + step;
  if (column < 1 || column > LineWidth) return false;
  MoveToColumn(session, column);
  return true;
}

DownStep MoveDown(EditSession& session) {
  EditorState& window = session.Window;
  DownStep step;
  if (!AdvanceLine(session.Store)) return step;
  step.Moved = true;
  // Below the last row the cursor is held there and Scrolls is set; TopLine and BottomLine keep
  // their old values until they are computed again.
  if (++window.CurRow <= WindowBottom) return step;
  window.CurRow = WindowBottom;
  step.Scrolls = true;
  return step;
}

bool MoveUp(EditSession& session) {
  if (!BackLine(session.Store)) return false;
  --session.Window.CurRow;
  return true;
}

// The current line stays the same and so sinks in the window: from row 4, two lines moved put it
// on row 6.
void MoveViewBack(EditSession& session, int lines) {
  EditorState& window = session.Window;
  window.CurRow = static_cast<int16_t>(window.CurRow +
                                       ShiftView(session, lines, false, false));
  ComputeWindow(session);
}

bool PageBack(EditSession& session, int lines) {
  ShiftView(session, lines, false, true);
  // Near the end of the list the window may have been short, and shifting keeps it so; this fills
  // it up again.
  ComputeWindow(session);
  return session.Window.CurRow != 1;
}

bool PageForward(EditSession& session, int lines) {
  return ShiftView(session, lines, true, true) != 0;
}

// In column 1 the character is blanked but the cursor cannot move, which gives false.
bool BlankAndStepLeft(EditSession& session) {
  LineStore& store = session.Store;
  EditorState& window = session.Window;
  HoldLine(store);
  store.EditBuffer[window.CurCol - 1] = ' ';
  window.InsertMode = false;
  if (window.CurCol == 1) return false;
  --window.CurCol;
  return true;
}

// The blank added at the end keeps the line's length: deleting B from "ABCD" leaves "ACD " and
// returns "CD ", the text from the cursor on.
std::string DeleteUnderCursor(EditSession& session) {
  LineStore& store = session.Store;
  EditorState& window = session.Window;
  HoldLine(store);
  std::string tail = store.EditBuffer.substr(window.CurCol) + " ";
  store.EditBuffer.replace(window.CurCol - 1, std::string::npos, tail);
  window.InsertMode = false;
  return tail;
}

bool RemoveCurrentLine(EditSession& session) {
  LineStore& store = session.Store;
  EditorState& window = session.Window;
  // The only line left has no neighbour to become current, so it is not removed.
  if (store.NextLine[store.CurLine] == 0 && store.PrevLine[store.CurLine] == 0)
    return false;
  DeleteLine(store);
  ComputeWindow(session);
  // With the last line gone while the whole list stands from row 1, the
  // window cannot put the new current line on CurRow: the cursor follows
  // the line instead.
  int16_t row = RowOfLine(session, store.CurLine);
  if (row != window.CurRow) {
    window.CurRow = row;
    ComputeWindow(session);
  }
  return true;
}

// Inserting pushes the last character off the line: if LineWidth were 5, X typed at column 2 of
// "ABCDE" would give "AXBCD" and the echo "XBCD". Otherwise the character under the cursor is
// replaced.
TypedStep TypeCharacter(EditSession& session, char typed) {
  LineStore& store = session.Store;
  EditorState& window = session.Window;
  HoldLine(store);
  TypedStep step;
  step.Echo = std::string(1, typed);
  if (window.InsertMode) {
    step.Echo +=
        store.EditBuffer.substr(window.CurCol - 1, LineWidth - window.CurCol);
    store.EditBuffer.replace(window.CurCol - 1, std::string::npos, step.Echo);
  } else {
    store.EditBuffer[window.CurCol - 1] = typed;
  }
  // Noted before the column advances, so it is true only for a character typed in the last column,
  // where the cursor then stays.
  step.AtLineEnd = window.CurCol == LineWidth;
  if (window.CurCol < LineWidth) ++window.CurCol;
  return step;
}

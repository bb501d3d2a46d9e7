// The list editor's state, and what its keys do to it: the line store,
// the window on it and the cursor.  Nothing here touches the screen;
// editor_screen.h shows the result and editor_keys.cc calls the two in
// turn.  The warning tone of the pool running out comes from the store.
#pragma once

#include <cstdint>
#include <string>

#include "drawlist/line_store.h"

// The editor's window and cursor.
struct EditorState {
  int16_t CurRow = 1;      // 1..WindowBottom
  int16_t CurCol = 1;      // 1..LineWidth, also the screen column
  int16_t TopLine = 1;     // line on row 1, set by ComputeWindow
  int16_t BottomLine = 1;  // lowest line shown, set by ComputeWindow
  bool InsertMode = false;
};

// One editing of the list: passed to every editor call.
struct EditSession {
  LineStore Store;
  EditorState Window;
};

// Back to overtype mode, and the held edit into the current line.
void EndLineEdit(EditSession& session);

// Ins: insert mode on or off.
void ToggleInsert(EditSession& session);

// The start of an editing: the cursor on row 1, column 1 of the current
// line, overtype mode, the window from there.
void StartWindow(EditSession& session);

// TopLine and BottomLine for CurLine standing on CurRow.
void ComputeWindow(EditSession& session);

// The row the line stands on, counted from TopLine.
int16_t RowOfLine(const EditSession& session, int16_t line);

// Moves the window by up to `limit` lines, back or forward, while there
// is a line beyond it; with the cursor's line when carryCurrent, so that
// CurRow stays.  Returns the lines moved.
int ShiftView(EditSession& session, int limit, bool forward, bool carryCurrent);

// The cursor to a column of the line, in overtype mode.
void MoveToColumn(EditSession& session, int column);

// Home on the first column: the line on row 1 becomes current, the
// window staying.  False when the cursor was on row 1 already.
bool MoveToTopRow(EditSession& session);

// To the next tab stop (3, 5, 7), in overtype mode; false on reaching 7,
// the last one.  Past 7 the cursor stays.
bool MoveToNextTab(EditSession& session);

// Left or Right within the line; false at its edge, nothing moved.
bool StepColumn(EditSession& session, int step);

// Down: to the next line, appending one after the last (false when the
// pool is exhausted); true when the window must scroll by a row.
struct DownStep {
  bool Moved = false;
  bool Scrolls = false;
};
DownStep MoveDown(EditSession& session);

// Up below row 1: to the previous line; false on the first.
bool MoveUp(EditSession& session);

// Up on row 1: the window moves back by up to `lines`, the cursor's line
// staying current, lower down, and the window is computed again.
void MoveViewBack(EditSession& session, int lines);

// PgUp: the window and the cursor's line back by up to `lines`, then the
// window computed again (filled down to the last row when it was
// short); false when the cursor ends on row 1.
bool PageBack(EditSession& session, int lines);
// PgDn: the window and the cursor's line forward by up to `lines`; false
// when nothing moved.
bool PageForward(EditSession& session, int lines);

// Backspace: blanks the character under the cursor and steps left, in
// overtype mode; false on the first column, where it stays.
bool BlankAndStepLeft(EditSession& session);

// Del: the rest of the line moves left by one, a blank filling in, in
// overtype mode.  Returns the changed text from the cursor on.
std::string DeleteUnderCursor(EditSession& session);

// F3: removes the current line unless it is the only one, and puts the
// window around the line that takes its place.  False when nothing was
// removed.
bool RemoveCurrentLine(EditSession& session);

// A typed character at the cursor, inserted or over the old one, and the
// cursor one to the right unless at the last column.
struct TypedStep {
  std::string Echo;  // the changed text from the cursor on
  bool AtLineEnd = false;
};
TypedStep TypeCharacter(EditSession& session, char typed);

// drawlist/: the drawing list: its search, its line store, its editor.
//
// The full-screen editor of the drawing list.
//
// The list's lines stand one per row in rows 1..24 from column 1, the
// line on row CurRow being CurLine of the line store; a legend box names
// the function keys.  F10 saves and returns, Esc ends the program
// without saving.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The editor's window and cursor, one record so that the key actions
// and tests share it.
struct EditorState {
  int16_t CurRow = 1;      // 1..24
  int16_t CurCol = 1;      // 1..LineWidth, also the screen column
  int16_t TopLine = 1;     // line on row 1, set by ComputeWindow
  int16_t BottomLine = 1;  // lowest line shown, set by ComputeWindow
  bool InsertMode = false;
};

extern EditorState Editor;

// Runs the editor on the file until F10 saves it and returns
// DrawingCount (see SaveList), or Esc ends the program through
// EndProgram.
int32_t EditList(const std::string& editFile);

// The first screen on the loaded list: the cursor at row 1, column 1,
// the window from the first line, the legend; the key loop starts next.
void ShowFirstScreen();

// The cursor at CurRow, CurCol, visible, in the shape of the mode.
void PlaceCursor();
// The cursor takes the shape of the current mode where it stands.
void ShowCursorShape();
// Back to overtype mode and its cursor shape, then the held edit into
// the current line.
void EndLineEdit();
// TopLine and BottomLine for CurLine standing on CurRow.
void ComputeWindow();
// Clears the screen and prints TopLine..BottomLine without scrolling.
void RedrawWindow();
// The key legend at column 30 in black on cyan, and below it how many
// lines of the file the editor does not show; the cursor keeps its
// place.
void ShowKeyLegend();

// Acts on one key text as the editor's key loop does; once F10 has saved
// the list, the drawing count the editor returns.
std::optional<int32_t> HandleEditorKey(const std::string& key);

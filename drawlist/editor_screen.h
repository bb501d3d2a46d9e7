// What the list editor shows: the window of list lines from row 1, the
// cursor in the shape of the mode, the key legend.  Reads the session,
// never changes it.
#pragma once

#include "drawlist/edit_session.h"

// The list lines' colours, white on black.
void UseListColours();

// The cursor at CurRow, CurCol, visible, in the shape of the mode.
void PlaceCursor(const EditorState& window);
// The cursor takes the shape of the mode where it stands.
void ShowCursorShape(const EditorState& window);
// Clears the screen and prints TopLine..BottomLine without scrolling,
// then places the cursor.
void RedrawWindow(const EditSession& session);
// The window scrolls up by a row and the current line appears on the
// last row.
void ScrollInCurrentLine(const EditSession& session);
// The key legend at column 30 in black on cyan, and below it how many
// lines of the file the editor does not show; the cursor keeps its
// place.
void ShowKeyLegend(const LineStore& store);

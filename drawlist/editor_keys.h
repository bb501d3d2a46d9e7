// The list editor's keys: each changes the session (edit_session.h) and
// shows the change (editor_screen.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drawlist/edit_session.h"

// The first screen on the loaded list: the cursor at row 1, column 1,
// the window from the current line, the legend; the key loop starts
// next.
void ShowFirstScreen(EditSession& session);

// Acts on one key text as the editor's key loop does; once F10 has saved
// the list, the drawing count the editor returns.  Esc ends the program
// through EndProgram without saving.
std::optional<int32_t> HandleEditorKey(EditSession& session,
                                       const std::string& key);

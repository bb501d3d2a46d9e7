// drawlist/: the drawing list: its search, its line store, its editor.
//
// The full-screen editor of the drawing list: shows the list file's
// lines for review, and saves them back on F10 (Esc ends the program
// without saving).
#pragma once

#include <cstdint>
#include <string>

#include "drawlist/edit_session.h"

// Runs the editor on the file until F10 saves it and returns
// DrawingCount (see SaveList), or Esc ends the program through
// EndProgram.
int32_t EditList(const std::string& editFile);

// The same on a session the caller keeps, to look at afterwards.
int32_t EditList(EditSession& session, const std::string& editFile);

// Loading the drawing list into the line store and saving it back.
#pragma once

#include <cstdint>
#include <string>

#include "drawlist/line_store.h"
#include "stages/run_settings.h"

// The file the command tail names, else the list file.
std::string FileToEdit(const RunSettings& settings,
                       const std::string& listFile);

// Reads the file into the pool and makes it EditFile: every line cut or
// filled to LineWidth, then one blank line to type into.  At most
// PoolSize - 1 lines go into the pool; the rest are counted in
// UnshownLines.  A file holding no CR at all is read with LF line ends.
// The current line becomes slot 1.
void LoadList(LineStore& store, const std::string& editFile);

// Writes the list to EditFile without its trailing blank lines, each line
// without trailing blanks (a blank line as one blank), then the unshown
// lines.  Returns DrawingCount: the written lines that begin with a
// non-blank.  Where unshown lines follow, the trailing blank lines that
// are dropped are only those the editor appended.
int32_t SaveList(LineStore& store);

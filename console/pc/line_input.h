// Keyboard line input: the PC model's two line reads.
//
// Both write the prompt at the cursor, echo and edit one entry of at
// most MaxEntryLength characters from there (keys in line_entry.h), show
// the cursor while they wait, and end with Enter and a line end.  The
// cursor's visibility and shape are given back as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/pc/line_entry.h"
#include "console/run_error.h"

// Shows the prompt, reads one line with Enter and returns it as typed.
std::string ReadLine(std::string_view prompt,
                     CodeLocation where = CodeLocation::current());

// Shows the prompt, reads one line and returns its single item; an entry
// with a comma or text after the item shows "Redo from start" and is
// read again.
std::string ReadItem(std::string_view prompt,
                     CodeLocation where = CodeLocation::current());

// The item rules alone: the item of an entry, or nullopt when the entry
// is refused.
std::optional<std::string> ExtractItem(std::string_view entry);

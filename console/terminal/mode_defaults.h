// The terminal modes that a host program (COMSPEC) may leave changed,
// and the bytes that set them to the terminal's defaults.
//
// What the terminal was set to before the program started cannot be
// asked of it, so defaults are the rule: insert mode off, autowrap on,
// every mouse-reporting mode off, default colours, the normal character
// set.  The host's own modes (keypad mode, bracketed paste, the cursor,
// the scroll region) are set where the host sets them.
#pragma once

#include <string>

// From the loaded terminfo entry (after setupterm) for the terminal
// named termName: its own strings where it names them, xterm's forms on
// terminals known to follow xterm where it does not.
std::string ReadModeDefaults(const std::string& termName);

// The key diagnostic: prints the codes of every key pressed and the
// bytes the terminal sent for it, until Esc is pressed twice.
#pragma once

#include <string>

#include "console/terminal/key_decoder.h"

// Runs the diagnostic on standard input and output; returns the exit
// status (1 when the terminal cannot be set up).  A pipe on standard
// input is decoded the same way, without raw mode, until Esc twice or
// its end.  A line that standard output does not take ends it early,
// with that write's errno in writeError (else 0).
int RunShowKeys(int& writeError);

// A readable name for a key text: "F10", "Shift+F3", "Ctrl+Left",
// "Alt+X", "Enter", "Ctrl+A", "a".
std::string KeyName(const std::string& key);

// The line printed for one decoded key, without its line end, e.g.
// "0,68  F10  [1b 5b 32 31 7e]".
std::string KeyReport(const DecodedKey& key);

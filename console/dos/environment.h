// The process environment and the command tail.
#pragma once

#include <string>
#include <string_view>

#include "console/run_error.h"

// Exact, case-sensitive lookup; missing gives the empty text.  An empty
// name or one holding a blank or "=" is error 5.
std::string GetEnv(std::string_view name,
                   CodeLocation where = CodeLocation::current());

// The program's arguments joined by blanks, leading blanks removed,
// a..z upper-cased; empty when there are none.
std::string CommandTail();

// Set once by main (and by tests).
void SetCommandArguments(int argc, const char* const* argv);

// Running a command line through the command shell.
//
// Without COMSPEC the built-in interpreter (builtin_shell.h) stands for
// COMMAND.COM; with it the named host program is started directly, with
// "/C" and the line, and no host shell in between, so that nothing of
// the line is read by a shell the user did not name.  The program owns
// the terminal while it runs; afterwards the terminal and the screen are
// put back from the model, which the program cannot have changed.
#pragma once

#include <string_view>

#include "console/run_error.h"

constexpr int MaxCommandLine = 124;

// Errors are reported at the caller's statement (CallerScope).
void RunShell(std::string_view commandLine,
              CodeLocation where = CodeLocation::current());

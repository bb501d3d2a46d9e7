// Running a command line through the command shell.
//
// Without COMSPEC the interpreter built into the program (builtin_shell.h)
// stands for COMMAND.COM; with COMSPEC the named host program is started
// directly, without any host shell, with the arguments "/C" and the
// command line.
//
// A line longer than MaxCommandLine is error 5 before anything runs.
// The host program runs on the terminal in its normal mode with the
// cursor shown; Ctrl+C and Ctrl+\ are its business meanwhile, not ours.
// It starts with the signal dispositions the program started with.
// Afterwards the terminal is put back as the program had it (raw mode,
// keypad mode, the normal screen, the cursor), the screen is repainted
// from the model and the model's cursor stays where it was, as the host
// cannot tell where the program left it.  The program's exit status is
// not reported; a program that cannot be started (not an absolute path,
// missing, not executable) is error 5, too little memory to start it
// error 7.
#pragma once

#include <string_view>

#include "console/run_error.h"

constexpr int MaxCommandLine = 124;

// Errors are reported at the caller's statement (CallerScope).
void RunShell(std::string_view commandLine,
              CodeLocation where = CodeLocation::current());

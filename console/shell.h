// Running a command line through the command shell.
//
// Without COMSPEC the interpreter built into the program (builtin_shell.h)
// stands for COMMAND.COM; with COMSPEC the named host program is started
// directly, without any host shell, with the arguments "/C" and the
// command line.
#pragma once

#include <sys/types.h>

#include <string_view>

constexpr int MaxCommandLine = 124;

void RunShell(std::string_view commandLine);

// The host program that RunShell is waiting for, 0 when none; the
// signal handlers end it before the program ends.
extern volatile pid_t ShellChildPid;

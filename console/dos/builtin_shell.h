// The command interpreter built into the program, standing in for
// COMMAND.COM: DIR, a pipe into SORT and output redirection, as the
// drawing search's command line needs them.  It never hands anything to
// a host shell; command_line.h says how a line is split.
#pragma once

#include <string>
#include <string_view>

// Runs one command line.  With a redirection the output replaces the
// named file (created in upper case when new) and nothing is returned;
// without one the output is returned.  A command other than DIR or SORT
// gives "Bad command or file name" as its output.  Like COMMAND.COM it
// reports nothing to its caller of a file it may not write (read-only by
// the program's own rule, not an ordinary file, in a folder another run
// holds): that is left alone.  What it raises is what the run cannot go
// on from: no descriptor left (67), a folder whose reading fails part
// way (dir_command.h), a link out of every drive's folder as the target
// (75), and a write, emptying or close of the file that fails (61 for a
// full disk, 57 for a device error), after which the file is removed
// rather than left cut short.
std::string RunBuiltinCommand(std::string_view commandLine);

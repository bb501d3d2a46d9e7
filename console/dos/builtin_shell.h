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
// reports nothing to its caller: a file that cannot be written (read-only
// by the program's own rule, not an ordinary file, in a folder another
// run holds) is left alone.  Only running out of descriptors is raised,
// as error 67: then the interpreter itself cannot work.
std::string RunBuiltinCommand(std::string_view commandLine);

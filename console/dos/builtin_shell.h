// The command interpreter built into the program, standing in for
// COMMAND.COM: DIR, a pipe into SORT and output redirection, as the
// drawing search's command line needs them.  It never hands anything to
// a host shell; command_line.h says how a line is split.
#pragma once

#include <string>
#include <string_view>

// Runs one command line: the output, or with a redirection nothing, the
// output having replaced the named file.  A file it may not write is
// left alone without a word, as COMMAND.COM leaves it.  It raises only
// what the run cannot go on from (no descriptor, a folder read that
// fails part way, a target linked out of the drives, a failed write),
// and a failed write removes the file, so that no cut-short listing can
// be read as a whole one.
std::string RunBuiltinCommand(std::string_view commandLine);

// The command interpreter built into the program: DIR, a pipe into SORT
// and output redirection, as the search's command line needs them.  It
// never hands anything to a host shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Runs one command line; output goes where its redirection says, or is
// returned when there is none.
std::string RunBuiltinCommand(std::string_view commandLine);

// The DOS listing of a folder and pattern, one line per entry and the
// heading and total lines, without line ends.
std::vector<std::string> DirListing(std::string_view dosPattern);

// DOS SORT: case-insensitive, stable.
void SortLines(std::vector<std::string>& lines);

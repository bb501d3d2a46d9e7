// How the program reads its arguments: an option, counted only as the
// sole argument, or the command tail that names the list file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class ProgramAction {
  Run,
  Help,
  Version,
  ShowKeys,
  ShowDrives,
  RefuseOption
};

struct ProgramArguments {
  ProgramAction Action = ProgramAction::Run;
  // For Run: the program's name, then the words of the command tail, as
  // SetCommandArguments takes them.  A leading "--" is not part of it.
  std::vector<const char*> Arguments;
  // For RefuseOption: the argument refused, as given.
  std::string Refused;
};

// "--help" or "-h", "--version" or "-V", "--show-keys" and
// "--show-drives" as the sole
// argument are options.  Any other sole or first argument that begins
// with "-" is refused (an option misspelt, or one given more words), so
// that a typing slip never becomes a list file; "--" first takes the
// words after it as the command tail, whatever they begin with.
ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// The standard error line for a refused argument, with its control
// bytes shown as "?" (see InertText).
std::string UnknownOptionLine(std::string_view refused, bool utf8);

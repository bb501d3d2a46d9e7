// Splitting a command line of the built-in interpreter into its parts.
//
// The interpreter knows one shape: a command, optionally piped into a
// second command, optionally redirected into a file.  Only the last ">"
// starts the redirection and only the last "|" before it starts the
// pipe, so text in front of them (a folder name someone typed) can never
// add a pipe or a redirection of its own: it stays part of the first
// command's argument, where it is no valid DOS name.
#pragma once

#include <string>
#include <string_view>

struct CommandLine {
  std::string First;  // the first command with its argument, trimmed
  bool Piped = false;
  std::string Second;  // the command after the pipe, trimmed
  bool Redirected = false;
  std::string Target;  // the name after the last ">", trimmed
};

CommandLine SplitCommandLine(std::string_view line);

// Blanks and tabs removed from both ends.
std::string_view TrimBlanks(std::string_view text);

// True when command is the word name (given in upper case, matched in
// any letter case) followed by a blank, a tab or nothing; argument then
// receives the rest, trimmed.
bool MatchCommandWord(std::string_view command, std::string_view name,
                      std::string_view* argument);

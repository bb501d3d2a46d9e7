/*
 * Cuts a command line from its right end, redirection before pipe, and tests whether a command
 * begins with a given word. Both pass their pieces through TrimBlanks, which returns a view into
 * the caller's text, so that text must outlive the view.
 */
#include "console/dos/command_line.h"

std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  // Empty or all-blank text ends here, since substr(npos) below would throw.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

CommandLine SplitCommandLine(std::string_view line) {
  CommandLine parts;
  std::string_view commands = line;
  size_t redirect = line.rfind('>');
  if (redirect != std::string_view::npos) {
    parts.Redirected = true;
    parts.Target = TrimBlanks(line.substr(redirect + 1));
    commands = line.substr(0, redirect);
  }
  size_t pipe = commands.rfind('|');
  if (pipe != std::string_view::npos) {
    parts.Piped = true;
    parts.Second = TrimBlanks(commands.substr(pipe + 1));
    commands = commands.substr(0, pipe);
  }
  parts.First = TrimBlanks(commands);
  return parts;
}

static char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool MatchCommandWord(std::string_view command, std::string_view name,
                      std::string_view* argument) {
  if (command.size() < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only command is folded, so a lower-case letter in name never matches.
    if (AsciiUpper(command[i]) != name[i]) return false;
  }
  std::string_view rest = command.substr(name.size());
  if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t') return false;
  *argument = TrimBlanks(rest);
  return true;
}

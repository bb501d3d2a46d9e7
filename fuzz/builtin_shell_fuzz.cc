// Feeds arbitrary command lines to the built-in interpreter's parsing,
// listing and sorting.  Nothing here writes a file: the redirection is
// checked, not carried out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/command_line.h"
#include "console/dir_command.h"
#include "console/sort_command.h"

static std::string Folded(std::string_view line) {
  std::string key(line);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);

  CommandLine parts = SplitCommandLine(line);
  // Nothing before the last ">" may reach the redirection, and nothing
  // before the pipe may reach the piped command.
  if (parts.Redirected &&
      parts.Target.find('>') != std::string::npos) {
    std::abort();
  }
  if (parts.First.find('|') != std::string::npos && parts.Piped &&
      parts.Second.find('|') != std::string::npos) {
    std::abort();
  }
  std::string_view argument;
  if (MatchCommandWord(parts.First, "DIR", &argument)) DirListing(argument);

  std::string sorted = SortText(line);
  std::string_view rest = sorted;
  std::string previous;
  bool first = true;
  while (!rest.empty()) {
    size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) std::abort();
    std::string key = Folded(rest.substr(0, end));
    if (!first && key < previous) std::abort();
    previous = key;
    first = false;
    rest.remove_prefix(end + 2);
  }
  return 0;
}

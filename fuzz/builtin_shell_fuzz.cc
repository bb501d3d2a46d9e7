// Feeds arbitrary command lines to the built-in interpreter's parsing,
// listing and sorting, SORT checked against a plain reference.  Nothing here
// writes a file: the redirection is checked, not carried out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos/command_line.h"
#include "console/dos/dir_command.h"
#include "console/dos/sort_command.h"

static std::string Folded(std::string_view line) {
  std::string key(line);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// SORT as a user reads its rules: input up to a byte 26, lines ended by
// LF with a CR before it dropped, a last unended line kept; out in
// case-folded byte order, equal lines in input order, each with CR LF.
static std::string ReferenceSort(std::string_view text) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = std::min(text.find('\n'), text.size());
    std::string_view one = text.substr(0, end);
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    lines.emplace_back(one);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) {
                     return Folded(a) < Folded(b);
                   });
  std::string sorted;
  for (const std::string& one : lines) sorted += one + "\r\n";
  return sorted;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);

  CommandLine parts = SplitCommandLine(line);
  // Nothing before the last ">" may reach the redirection, and nothing
  // before the pipe may reach the piped command.
  if (parts.Redirected && parts.Target.find('>') != std::string::npos) {
    std::abort();
  }
  if (parts.Piped && parts.Second.find('|') != std::string::npos) {
    std::abort();
  }
  std::string_view argument;
  if (MatchCommandWord(parts.First, "DIR", &argument)) DirListing(argument);

  if (SortText(line) != ReferenceSort(line)) std::abort();
  return 0;
}

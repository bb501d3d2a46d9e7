/*
 * Sorts the lines of a text without regard to ASCII case and returns them with uniform CR LF
 * endings. Lines are handled as spans of offsets, which fit both the original text and its
 * upper-cased copy.
 */
#include "console/sort_command.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct LineSpan {
  size_t Start;
  size_t Length;
};

// Spans leave out the line ending: "b\r\na" gives {0,1} and {3,1}. A final newline adds no empty
// line.
std::vector<LineSpan> SplitLines(std::string_view text) {
  std::vector<LineSpan> lines;
  lines.reserve(std::count(text.begin(), text.end(), '\n') + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    size_t length = end - start;
    if (length > 0 && text[start + length - 1] == '\r') --length;
    lines.push_back({start, length});
    start = next;
  }
  return lines;
}

}  // namespace

std::string SortText(std::string_view text) {
  // Ctrl+Z ends a DOS text, so the rest is dropped; without one, find returns npos and the whole
  // text stays.
  text = text.substr(0, text.find('\x1a'));
  std::vector<LineSpan> lines = SplitLines(text);

  // One upper-cased copy of the whole input lets every comparison be a
  // plain memcmp instead of folding case per byte on each of the
  // n log n comparisons.
  std::string keys(text);
  for (char& c : keys) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [&keys](const LineSpan& a, const LineSpan& b) {
                     int order = std::memcmp(keys.data() + a.Start,
                                             keys.data() + b.Start,
                                             std::min(a.Length, b.Length));
                     // On a common prefix the shorter line comes first, "AB" before "abc". Lines
                     // equal but for case keep their input order through the stable sort.
                     return order != 0 ? order < 0 : a.Length < b.Length;
                   });

  std::string sorted;
  sorted.reserve(text.size() + lines.size() * 2);
  for (const LineSpan& line : lines) {
    sorted.append(text.data() + line.Start, line.Length);
    sorted.append("\r\n");
  }
  return sorted;
}

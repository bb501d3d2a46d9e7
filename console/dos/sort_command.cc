/*
 * Cuts the input at byte 26, splits it into spans that point into the text, and stable-sorts those
 * spans, so no line is copied until output. Both entry points share these steps and differ only in
 * where the ordered lines go: one string, or a file in pieces of about 64 KB. The text must stay
 * in place until the last line is appended.
 */
#include "console/dos/sort_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "console/pc/keyboard.h"
#include "console/write_all.h"

namespace {

// A line of the input, with its first eight bytes case-folded and packed
// most significant first, so that most comparisons are one integer
// comparison and the text itself needs no folded copy.
struct LineSpan {
  uint64_t Key;
  // An offset into the text that was split; it means nothing beside another text.
  size_t Start;
  size_t Length;
};

constexpr size_t KeyBytes = sizeof(uint64_t);

unsigned char Folded(char c) {
  return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Short lines are filled with 0, so "AB" and "AB\0" get equal keys and the comparison must still
// settle them by length.
uint64_t KeyOf(std::string_view line) {
  uint64_t key = 0;
  for (size_t i = 0; i < KeyBytes; ++i)
    key = key << 8 | (i < line.size() ? Folded(line[i]) : 0);
  return key;
}

std::vector<LineSpan> SplitLines(std::string_view text) {
  std::vector<LineSpan> lines;
  lines.reserve(std::count(text.begin(), text.end(), '\n') + 1);
  size_t start = 0;
  // A text ending in LF gives no extra empty line, and an empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    size_t length = end - start;
    if (length > 0 && text[start + length - 1] == '\r') --length;
    lines.push_back({KeyOf(text.substr(start, length)), start, length});
    start = next;
  }
  return lines;
}

// The lines in DOS SORT's order.
std::vector<LineSpan> SortedLines(std::string_view text) {
  std::vector<LineSpan> lines = SplitLines(text);
  const char* bytes = text.data();
  std::stable_sort(lines.begin(), lines.end(),
                   [bytes](const LineSpan& a, const LineSpan& b) {
                     if (a.Key != b.Key) return a.Key < b.Key;
                     size_t common = std::min(a.Length, b.Length);
                     // Equal keys mean the first eight bytes already match, so comparing resumes
                     // at the ninth.
                     for (size_t i = KeyBytes; i < common; ++i) {
                       unsigned char x = Folded(bytes[a.Start + i]);
                       unsigned char y = Folded(bytes[b.Start + i]);
                       if (x != y) return x < y;
                     }
                     return a.Length < b.Length;
                   });
  return lines;
}

std::string_view BeforeEndOfFile(std::string_view text) {
  return text.substr(0, text.find('\x1a'));
}

bool WriteChunk(int file, std::string_view bytes) {
  // A sort that outlasts the listing before it still lets the search's
  // labels show (host.h).
  DrawWhileWorking();
  return WriteAll(file, bytes);
}

}  // namespace

std::string SortText(std::string_view text) {
  text = BeforeEndOfFile(text);
  std::vector<LineSpan> lines = SortedLines(text);
  std::string sorted;
  sorted.reserve(text.size() + lines.size() * 2);
  for (const LineSpan& line : lines) {
    sorted.append(text.data() + line.Start, line.Length);
    sorted.append("\r\n");
  }
  return sorted;
}

bool WriteSortedText(int file, std::string_view text) {
  text = BeforeEndOfFile(text);
  std::vector<LineSpan> lines = SortedLines(text);
  constexpr size_t Chunk = 64 * 1024;
  std::string buffer;
  buffer.reserve(Chunk);
  for (const LineSpan& line : lines) {
    buffer.append(text.data() + line.Start, line.Length);
    buffer.append("\r\n");
    // Writing 512 bytes early leaves room for a usual line, so the buffer seldom outgrows its
    // reserve.
    if (buffer.size() >= Chunk - 512) {
      if (!WriteChunk(file, buffer)) return false;
      buffer.clear();
    }
  }
  return WriteChunk(file, buffer);
}

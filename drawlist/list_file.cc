// Loading and saving the line store's list file.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/run_state.h"
#include "console/channels.h"
#include "console/dos_path.h"
#include "console/environment.h"
#include "console/text_rules.h"
#include "drawlist/line_store.h"

namespace {

constexpr int ListChannel = 1;
constexpr char EndOfData = 26;

std::string FileToEdit() {
  std::string tail = CommandTail();
  return tail.empty() ? ListFile : tail;
}

// A list written on Linux has LF line ends only, which the channels
// read as one long line.  When the data (up to its end-of-file byte)
// holds no CR at all, its lines are split at LF here instead, with the
// channels' other reading rules: NUL dropped, and a last line without a
// line end still delivered.
std::optional<std::vector<std::string>> LinesEndedByLf(
    const std::string& dosName) {
  std::ifstream in(HostPathOf(ResolveDosPath(dosName, false)),
                   std::ios::binary);
  std::string data{std::istreambuf_iterator<char>(in),
                   std::istreambuf_iterator<char>()};
  data.erase(std::find(data.begin(), data.end(), EndOfData), data.end());
  if (data.find('\r') != std::string::npos) return std::nullopt;
  std::erase(data, '\0');
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadListLines(const std::string& dosName) {
  if (auto lines = LinesEndedByLf(dosName)) return *lines;
  std::vector<std::string> lines;
  while (!AtEndOfFile(ListChannel)) lines.push_back(ReadFileLine(ListChannel));
  return lines;
}

// The line without its trailing blanks, at least its first character.
std::string TrimmedLine(const std::string& text) {
  size_t length = text.size();
  while (length > 1 && text[length - 1] == ' ') --length;
  return text.substr(0, length);
}

void WriteListLine(const std::string& text) {
  if (!text.empty() && text[0] != ' ') ++DrawingCount;
  WriteFileText(ListChannel, text, true);
}

}  // namespace

void LoadList() {
  EditFile = FileToEdit();
  OpenInput(EditFile, ListChannel);
  std::vector<std::string> lines = ReadListLines(EditFile);
  CloseChannel(ListChannel);

  size_t loaded = 0;
  while (FreeHead != 0 && loaded < lines.size()) {
    EditBuffer = FitText(lines[loaded++], LineWidth);
    BufferHeld = true;
    AdvanceLine();
  }
  UnshownLines.assign(lines.begin() + static_cast<long>(loaded), lines.end());
  BufferHeld = false;
  CurLine = 1;
}

void SaveList() {
  EditFile = FileToEdit();
  OpenOutput(EditFile, ListChannel);
  int16_t first = CurLine;
  while (PrevLine[first] != 0) first = PrevLine[first];
  int16_t last = CurLine;
  while (NextLine[last] != 0) last = NextLine[last];
  while (last != first && LineText[last] == BlankLine) last = PrevLine[last];

  for (int16_t line = first;; line = NextLine[line]) {
    WriteListLine(TrimmedLine(LineText[line]));
    if (line == last) break;
  }
  for (const std::string& kept : UnshownLines) WriteListLine(kept);
  CloseChannel(ListChannel);
}

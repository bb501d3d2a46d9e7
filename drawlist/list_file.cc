// Loading and saving the line store's list file.
#include "app/run_state.h"
#include "console/dos/channels.h"
#include "console/dos/environment.h"
#include "console/dos/text_rules.h"
#include "drawlist/line_store.h"

namespace {

constexpr int ListChannel = 1;

std::string FileToEdit() {
  std::string tail = CommandTail();
  return tail.empty() ? ListFile : tail;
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
  // A list written on Linux ends its lines with LF alone.
  std::vector<std::string> lines =
      ReadAllLines(ListChannel, LineEnds::LfWhenNoCr);
  CloseChannel(ListChannel);

  size_t loaded = 0;
  while (FreeHead != 0 && loaded < lines.size()) {
    EditBuffer = FitText(lines[loaded++], LineWidth);
    BufferHeld = true;
    LineFromFile[CurLine] = true;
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
  if (UnshownLines.empty()) {
    while (last != first && LineText[last] == BlankLine) last = PrevLine[last];
  } else {
    // Lines follow: a blank line of the file ends no list here.  When
    // nothing but appended blank lines is left, none of them is written.
    while (last != 0 && LineText[last] == BlankLine && !LineFromFile[last])
      last = PrevLine[last];
  }

  for (int16_t line = first; last != 0; line = NextLine[line]) {
    WriteListLine(TrimmedLine(LineText[line]));
    if (line == last) break;
  }
  for (const std::string& kept : UnshownLines) WriteListLine(kept);
  CloseChannel(ListChannel);
}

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
  return tail.empty() ? State.ListFile : tail;
}

// The line without its trailing blanks, at least its first character.
std::string TrimmedLine(const std::string& text) {
  size_t length = text.size();
  while (length > 1 && text[length - 1] == ' ') --length;
  return text.substr(0, length);
}

void WriteListLine(const std::string& text) {
  if (!text.empty() && text[0] != ' ') ++State.DrawingCount;
  WriteFileText(ListChannel, text, true);
}

}  // namespace

void LoadList() {
  Store.EditFile = FileToEdit();
  OpenInput(Store.EditFile, ListChannel);
  // A list written on Linux ends its lines with LF alone.
  std::vector<std::string> lines =
      ReadAllLines(ListChannel, LineEnds::LfWhenNoCr);
  CloseChannel(ListChannel);

  size_t loaded = 0;
  while (Store.FreeHead != 0 && loaded < lines.size()) {
    Store.EditBuffer = FitText(lines[loaded++], LineWidth);
    Store.BufferHeld = true;
    Store.LineFromFile[Store.CurLine] = true;
    AdvanceLine();
  }
  Store.UnshownLines.assign(lines.begin() + static_cast<long>(loaded),
                            lines.end());
  Store.BufferHeld = false;
  Store.CurLine = 1;
}

void SaveList() {
  Store.EditFile = FileToEdit();
  OpenOutput(Store.EditFile, ListChannel);
  int16_t first = Store.CurLine;
  while (Store.PrevLine[first] != 0) first = Store.PrevLine[first];
  int16_t last = Store.CurLine;
  while (Store.NextLine[last] != 0) last = Store.NextLine[last];
  if (Store.UnshownLines.empty()) {
    while (last != first && Store.LineText[last] == BlankLine)
      last = Store.PrevLine[last];
  } else {
    // Lines follow: a blank line of the file ends no list here.  When
    // nothing but appended blank lines is left, none of them is written.
    while (last != 0 && Store.LineText[last] == BlankLine &&
           !Store.LineFromFile[last])
      last = Store.PrevLine[last];
  }

  for (int16_t line = first; last != 0; line = Store.NextLine[line]) {
    WriteListLine(TrimmedLine(Store.LineText[line]));
    if (line == last) break;
  }
  for (const std::string& kept : Store.UnshownLines) WriteListLine(kept);
  CloseChannel(ListChannel);
}

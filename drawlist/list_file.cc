// Loading and saving the line store's list file.
#include "console/dos/channels.h"
#include "console/dos/text_rules.h"
#include "drawlist/line_store.h"

namespace {

constexpr int ListChannel = 1;
// The lines past the pool, read again from the file as it is saved.
constexpr int UnshownChannel = 2;

// The line without its trailing blanks, at least its first character.
std::string TrimmedLine(const std::string& text) {
  size_t length = text.size();
  while (length > 1 && text[length - 1] == ' ') --length;
  return text.substr(0, length);
}

// True for a line that names a drawing.
bool WriteListLine(const std::string& text) {
  WriteFileText(ListChannel, text, true);
  return !text.empty() && text[0] != ' ';
}

}  // namespace

std::string FileToEdit(const RunSettings& settings,
                       const std::string& listFile) {
  return settings.CommandTail.empty() ? listFile : settings.CommandTail;
}

void LoadList(const std::string& editFile) {
  Store.EditFile = editFile;
  OpenInput(Store.EditFile, ListChannel);
  // A list written on Linux ends its lines with LF alone.
  ChooseLineEnds(ListChannel, LineEnds::LfWhenNoCr);
  while (Store.FreeHead != 0 && !AtEndOfFile(ListChannel)) {
    Store.EditBuffer = FitText(ReadFileLine(ListChannel), LineWidth);
    Store.BufferHeld = true;
    Store.LineFromFile[Store.CurLine] = true;
    AdvanceLine();
  }
  // However long the file, only the pool's lines are held.
  Store.UnshownLines = CountLinesLeft(ListChannel);
  CloseChannel(ListChannel);
  Store.BufferHeld = false;
  Store.CurLine = 1;
}

int32_t SaveList() {
  OpenOutput(Store.EditFile, ListChannel);
  int16_t first = Store.CurLine;
  while (Store.PrevLine[first] != 0) first = Store.PrevLine[first];
  int16_t last = Store.CurLine;
  while (Store.NextLine[last] != 0) last = Store.NextLine[last];
  if (Store.UnshownLines.Count == 0) {
    while (last != first && Store.LineText[last] == BlankLine)
      last = Store.PrevLine[last];
  } else {
    // Lines follow: a blank line of the file ends no list here.  When
    // nothing but appended blank lines is left, none of them is written.
    while (last != 0 && Store.LineText[last] == BlankLine &&
           !Store.LineFromFile[last])
      last = Store.PrevLine[last];
  }

  int32_t drawingCount = 0;
  for (int16_t line = first; last != 0; line = Store.NextLine[line]) {
    drawingCount += WriteListLine(TrimmedLine(Store.LineText[line]));
    if (line == last) break;
  }
  if (Store.UnshownLines.Count != 0) {
    ReopenLinesLeft(Store.UnshownLines, UnshownChannel);
    while (!AtEndOfFile(UnshownChannel))
      drawingCount += WriteListLine(ReadFileLine(UnshownChannel));
    CloseChannel(UnshownChannel);
  }
  CloseChannel(ListChannel);
  return drawingCount;
}

#include "drawlist/list_file.h"

#include "console/dos/channels.h"
#include "console/dos/dos_path.h"
#include "console/dos/text_rules.h"
#include "console/pc/keyboard.h"
#include "stages/list_file_format.h"

namespace {

constexpr int ListChannel = EditorListChannel;
// The lines past the pool, read again from the file as it is saved.
constexpr int UnshownChannel = 2;

// The lines go to the file in large blocks.
constexpr size_t Block = 1024 * 1024;

// Appends the line to those waiting for the file, which go once they
// fill a block.  True for a line that names a drawing.
bool WriteListLine(std::string& waiting, const std::string& text) {
  waiting += text;
  waiting += "\r\n";
  if (waiting.size() >= Block) {
    WriteFileText(ListChannel, waiting, false);
    waiting.clear();
  }
  return CountsAsDrawing(text);
}

}  // namespace

std::string FileToEdit(const RunSettings& settings,
                       const std::string& listFile) {
  return settings.CommandTail.empty() ? listFile : settings.CommandTail;
}

// The load and the save each read the folders afresh: the user reviews
// the list between them.
void LoadList(LineStore& store, const std::string& editFile) {
  FolderView view;
  store.EditFile = editFile;
  OpenInput(store.EditFile, ListChannel);
  // A list written on Linux ends its lines with LF alone.
  ChooseLineEnds(ListChannel, LineEnds::LfWhenNoCr);
  while (store.FreeHead != 0 && !AtEndOfFile(ListChannel)) {
    store.EditBuffer = FitText(ReadFileLine(ListChannel), LineWidth);
    store.BufferHeld = true;
    store.LineFromFile[store.CurLine] = true;
    AdvanceLine(store);
  }
  // However long the file, only the pool's lines are held.
  store.UnshownLines = CountLinesLeft(ListChannel);
  CloseChannel(ListChannel);
  store.BufferHeld = false;
  store.CurLine = 1;
  // The list is saved by replacing it, never in place: refused now
  // rather than after the user's edits.
  CheckReplaceable(store.EditFile);
}

int32_t SaveList(LineStore& store) {
  FolderView view;
  OpenOutput(store.EditFile, ListChannel);
  int16_t first = store.CurLine;
  while (store.PrevLine[first] != 0) first = store.PrevLine[first];
  int16_t last = store.CurLine;
  while (store.NextLine[last] != 0) last = store.NextLine[last];
  if (store.UnshownLines.Count == 0) {
    while (last != first && store.LineText[last] == BlankLine)
      last = store.PrevLine[last];
  } else {
    // Lines follow: a blank line of the file ends no list here.  When
    // nothing but appended blank lines is left, none of them is written.
    while (last != 0 && store.LineText[last] == BlankLine &&
           !store.LineFromFile[last])
      last = store.PrevLine[last];
  }

  int32_t drawingCount = 0;
  std::string waiting;
  for (int16_t line = first; last != 0; line = store.NextLine[line]) {
    drawingCount += WriteListLine(waiting, TrimmedRecord(store.LineText[line]));
    if (line == last) break;
  }
  if (store.UnshownLines.Count != 0) {
    ReopenLinesLeft(store.UnshownLines, UnshownChannel);
    while (!AtEndOfFile(UnshownChannel))
      drawingCount += WriteListLine(waiting, ReadFileLine(UnshownChannel));
    CloseChannel(UnshownChannel);
  }
  WriteFileText(ListChannel, waiting, false);
  // Ctrl+C typed during the save leaves the file as it was.
  BreakIfTyped();
  CloseChannel(ListChannel);
  return drawingCount;
}

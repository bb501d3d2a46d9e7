// Any key stream on a short list or one that nearly fills the pool:
// after every key the line store's links hold (one list, both
// directions, every slot in the list or free, never both), the cursor
// stands on the current line's row inside the line, and the screen rows
// show the list's lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/pc/console_reset.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "drawlist/editor_keys.h"

namespace {

EditSession Session;
LineStore& Store = Session.Store;
EditorState& Editor = Session.Window;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckStore() {
  int16_t first = Store.CurLine;
  while (Store.PrevLine[first] != 0) first = Store.PrevLine[first];
  std::vector<bool> seen(PoolSize + 1, false);
  int16_t previous = 0;
  bool sawCurrent = false;
  for (int16_t line = first; line != 0; line = Store.NextLine[line]) {
    Check(line >= 1 && line <= PoolSize && !seen[line]);
    Check(Store.PrevLine[line] == previous);
    Check(Store.LineText[line].size() == static_cast<size_t>(LineWidth));
    seen[line] = true;
    sawCurrent |= line == Store.CurLine;
    previous = line;
  }
  Check(sawCurrent);
  for (int16_t slot = Store.FreeHead; slot != 0; slot = Store.NextLine[slot]) {
    Check(slot >= 1 && slot <= PoolSize && !seen[slot]);
    seen[slot] = true;
  }
  for (int slot = 1; slot <= PoolSize; ++slot) Check(seen[slot]);
}

void CheckScreen() {
  Check(Editor.CurRow >= 1 && Editor.CurRow <= WindowBottom);
  Check(Editor.CurCol >= 1 && Editor.CurCol <= LineWidth);
  Check(!Store.BufferHeld ||
        Store.EditBuffer.size() == static_cast<size_t>(LineWidth));
  Check(ScreenContents().CursorVisible && CursorRow() == Editor.CurRow &&
        CursorColumn() == Editor.CurCol);
  ComputeWindow(Session);
  int16_t line = Editor.TopLine;
  int currentRow = 0;
  for (int row = 1; row <= WindowBottom && line != 0; ++row) {
    const std::string& text = line == Store.CurLine && Store.BufferHeld
                                  ? Store.EditBuffer
                                  : Store.LineText[line];
    Check(RowText(row).substr(0, LineWidth) == text);
    if (line == Store.CurLine) currentRow = row;
    if (line == Editor.BottomLine) break;
    line = Store.NextLine[line];
  }
  // The current line stands on the cursor's row, except after deleting
  // the last line of a list shorter than the cursor's row, where the
  // whole list stays shown from row 1.
  Check(currentRow == Editor.CurRow ||
        (Store.PrevLine[Editor.TopLine] == 0 && currentRow < Editor.CurRow));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ResetConsole({.SimulatedTones = true});
  // The first byte: how many lines the list starts with, up to 39, or
  // from its top 16 values a list one to sixteen slots short of the pool.
  int lines = data[0] >= 0xF0 ? PoolSize - 1 - (0xFF - data[0]) : data[0] % 40;
  SetColors(15, 0);
  InitPool(Store);
  for (int i = 0; i < lines; ++i) {
    Store.EditBuffer = std::string(LineWidth, static_cast<char>('A' + i % 26));
    Store.BufferHeld = true;
    AdvanceLine(Store);
  }
  Store.BufferHeld = false;
  Store.CurLine = 1;
  Editor.InsertMode = false;
  ShowFirstScreen(Session);
  // Then keys: byte 0 and the next byte make an extended key.
  for (size_t at = 1; at < size; ++at) {
    std::string key(1, static_cast<char>(data[at]));
    if (data[at] == 0 && at + 1 < size) key += static_cast<char>(data[++at]);
    if (key == "\x1B" || key == std::string("\0\x44", 2)) continue;  // Esc, F10
    ClearToneLog();
    try {
      HandleEditorKey(Session, key);
    } catch (const RunTimeError&) {
      std::abort();
    }
    CheckStore();
    CheckScreen();
  }
  return 0;
}

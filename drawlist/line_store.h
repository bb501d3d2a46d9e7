// The line store of the drawing list: a fixed pool of line slots chained
// into one doubly linked list, a free list of the slots not in use, the
// current line, and a one-line edit buffer through which every change of
// a line's characters passes.
//
// Slot 0 means "no line"; the tables have an entry 0 only so that 0 can
// be used as an index.  The editor reads the tables and CurLine directly
// and changes them only through the operations below.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/dos/channels.h"
#include "stages/run_settings.h"

constexpr int LineWidth = 8;
constexpr int PoolSize = 500;
inline const std::string BlankLine(LineWidth, ' ');

struct LineStore {
  // Per slot.  LineText of a listed slot is always LineWidth characters.
  // NextLine chains the list (0 after the last line) and, for free slots,
  // the free list; PrevLine (0 before the first line) is kept for listed
  // slots only.
  std::array<std::string, PoolSize + 1> LineText;
  std::array<int16_t, PoolSize + 1> NextLine = {};
  std::array<int16_t, PoolSize + 1> PrevLine = {};

  int16_t FreeHead = 0;  // top of the free-list stack, 0 when exhausted
  int16_t CurLine = 1;   // always a slot of the list
  std::string EditBuffer = BlankLine;
  bool BufferHeld = false;  // EditBuffer holds changes not yet in LineText
  std::string EditFile;

  // Lines of the file beyond what the pool holds: counted, not held.
  // They are not shown or edited; saving copies them from the file after
  // the list, exactly as read, so a long file is never cut short (error
  // 70 when the file changed meanwhile).
  LinesLeft UnshownLines;

  // Per slot: the line came from the file (as loaded, perhaps edited
  // since) rather than being appended by the editor.  Where unshown
  // lines follow the list, a blank line of the file stands between
  // records and is saved; only the blank lines the editor appended at
  // the end are not.
  std::array<bool, PoolSize + 1> LineFromFile = {};
};

// The one line store, alive for the whole run; InitPool sets it up.
extern LineStore Store;

// An empty pool holding one blank line, slot 1; free slots 2..PoolSize
// handed out in ascending order.
void InitPool();

// The file the command tail names, else the list file.
std::string FileToEdit(const RunSettings& settings,
                       const std::string& listFile);

// Reads the file into the pool and makes it EditFile: every line cut or
// filled to LineWidth, then one blank line to type into.  At most
// PoolSize - 1 lines go into the pool; the rest are counted in
// UnshownLines.  A file holding no CR at all is read with LF line ends.
// The current line becomes slot 1.
void LoadList(const std::string& editFile);

// Writes the list to EditFile without its trailing blank lines, each line
// without trailing blanks (a blank line as one blank), then the unshown
// lines.  Returns DrawingCount: the written lines that begin with a
// non-blank.  Where unshown lines follow, the trailing blank lines that
// are dropped are only those the editor appended.
int32_t SaveList();

// HoldLine copies the current line into EditBuffer unless an edit is
// already held; CommitLine stores a held edit into the current line.
void HoldLine();
void CommitLine();

// A blank slot off the free list (its NextLine 0, PrevLine for the
// caller to set), or 0 with the warning tone when the pool is exhausted.
int16_t AllocLine();
// The slot goes on top of the free list: it is the next one handed out.
void FreeLine(int16_t slot);

// To the next line, appending a blank line after the last one; false
// when the pool is exhausted there.  Ends a held edit first.
bool AdvanceLine();
// To the previous line; false on the first line (no tone).  Ends a held
// edit first.
bool BackLine();
// Removes the current line, its pending edit with it; the following line
// becomes current, or the previous one when the last line went.  The
// only line is never removed.
void DeleteLine();

// The line store of the drawing list: a fixed pool of line slots chained
// into one doubly linked list, a free list of the slots not in use, the
// current line, and a one-line edit buffer through which every change of
// a line's characters passes.
//
// Slot 0 means "no line"; the tables have an entry 0 only so that 0 can
// be used as an index.  The editor reads the tables and CurLine directly
// and changes them only through the operations below, which take the
// store they work on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/dos/channels.h"
#include "stages/list_file_format.h"

// A line of the store is one record of the list file.
constexpr int LineWidth = ListRecordWidth;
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

// An empty pool holding one blank line, slot 1; free slots 2..PoolSize
// handed out in ascending order.
void InitPool(LineStore& store);

// HoldLine copies the current line into EditBuffer unless an edit is
// already held; CommitLine stores a held edit into the current line.
void HoldLine(LineStore& store);
void CommitLine(LineStore& store);

// A blank slot off the free list (its NextLine 0, PrevLine for the
// caller to set), or 0 with the warning tone when the pool is exhausted.
int16_t AllocLine(LineStore& store);
// The slot goes on top of the free list: it is the next one handed out.
void FreeLine(LineStore& store, int16_t slot);

// To the next line, appending a blank line after the last one; false
// when the pool is exhausted there.  Ends a held edit first.
bool AdvanceLine(LineStore& store);
// To the previous line; false on the first line (no tone).  Ends a held
// edit first.
bool BackLine(LineStore& store);
// Removes the current line, its pending edit with it; the following line
// becomes current, or the previous one when the last line went.  The
// only line is never removed.
void DeleteLine(LineStore& store);

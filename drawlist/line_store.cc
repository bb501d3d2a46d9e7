#include "drawlist/line_store.h"

#include "console/pc/tone.h"

std::string LineText[PoolSize + 1];
int16_t NextLine[PoolSize + 1];
int16_t PrevLine[PoolSize + 1];
int16_t FreeHead = 0;
int16_t CurLine = 1;
std::string EditBuffer = BlankLine;
bool BufferHeld = false;
std::string EditFile;
std::vector<std::string> UnshownLines;
bool LineFromFile[PoolSize + 1];

void InitPool() {
  for (int slot = 0; slot <= PoolSize; ++slot) {
    LineText[slot].clear();
    NextLine[slot] = 0;
    PrevLine[slot] = 0;
    LineFromFile[slot] = false;
  }
  for (int slot = 2; slot < PoolSize; ++slot)
    NextLine[slot] = static_cast<int16_t>(slot + 1);
  NextLine[PoolSize] = 0;
  FreeHead = 2;
  NextLine[1] = 0;
  PrevLine[1] = 0;
  LineText[1] = BlankLine;
  CurLine = 1;
  EditBuffer = BlankLine;
  BufferHeld = false;
  UnshownLines.clear();
}

void HoldLine() {
  if (BufferHeld) return;
  EditBuffer = LineText[CurLine];
  BufferHeld = true;
}

void CommitLine() {
  if (!BufferHeld) return;
  LineText[CurLine] = EditBuffer;
  BufferHeld = false;
}

int16_t AllocLine() {
  if (FreeHead == 0) {
    WarningTone();
    return 0;
  }
  int16_t slot = FreeHead;
  FreeHead = NextLine[slot];
  NextLine[slot] = 0;
  LineText[slot] = BlankLine;
  LineFromFile[slot] = false;
  return slot;
}

void FreeLine(int16_t slot) {
  NextLine[slot] = FreeHead;
  FreeHead = slot;
}

bool AdvanceLine() {
  CommitLine();
  int16_t next = NextLine[CurLine];
  if (next == 0) next = AllocLine();
  if (next == 0) return false;
  NextLine[CurLine] = next;
  PrevLine[next] = CurLine;
  CurLine = next;
  return true;
}

bool BackLine() {
  CommitLine();
  if (PrevLine[CurLine] == 0) return false;
  CurLine = PrevLine[CurLine];
  return true;
}

void DeleteLine() {
  if (NextLine[CurLine] == 0 && PrevLine[CurLine] == 0) return;
  CommitLine();
  int16_t gone = CurLine;
  int16_t prev = PrevLine[gone];
  int16_t next = NextLine[gone];
  if (prev != 0) NextLine[prev] = next;
  if (next != 0) PrevLine[next] = prev;
  CurLine = next != 0 ? next : prev;
  FreeLine(gone);
}

#include "drawlist/line_store.h"

#include "console/pc/tone.h"

LineStore Store;

void InitPool() {
  Store = LineStore{};
  for (int slot = 2; slot < PoolSize; ++slot)
    Store.NextLine[slot] = static_cast<int16_t>(slot + 1);
  Store.FreeHead = 2;
  Store.LineText[1] = BlankLine;
}

void HoldLine() {
  if (Store.BufferHeld) return;
  Store.EditBuffer = Store.LineText[Store.CurLine];
  Store.BufferHeld = true;
}

void CommitLine() {
  if (!Store.BufferHeld) return;
  Store.LineText[Store.CurLine] = Store.EditBuffer;
  Store.BufferHeld = false;
}

int16_t AllocLine() {
  if (Store.FreeHead == 0) {
    WarningTone();
    return 0;
  }
  int16_t slot = Store.FreeHead;
  Store.FreeHead = Store.NextLine[slot];
  Store.NextLine[slot] = 0;
  Store.LineText[slot] = BlankLine;
  Store.LineFromFile[slot] = false;
  return slot;
}

void FreeLine(int16_t slot) {
  Store.NextLine[slot] = Store.FreeHead;
  Store.FreeHead = slot;
}

bool AdvanceLine() {
  CommitLine();
  int16_t next = Store.NextLine[Store.CurLine];
  if (next == 0) next = AllocLine();
  if (next == 0) return false;
  Store.NextLine[Store.CurLine] = next;
  Store.PrevLine[next] = Store.CurLine;
  Store.CurLine = next;
  return true;
}

bool BackLine() {
  CommitLine();
  if (Store.PrevLine[Store.CurLine] == 0) return false;
  Store.CurLine = Store.PrevLine[Store.CurLine];
  return true;
}

void DeleteLine() {
  if (Store.NextLine[Store.CurLine] == 0 && Store.PrevLine[Store.CurLine] == 0)
    return;
  CommitLine();
  int16_t gone = Store.CurLine;
  int16_t prev = Store.PrevLine[gone];
  int16_t next = Store.NextLine[gone];
  if (prev != 0) Store.NextLine[prev] = next;
  if (next != 0) Store.PrevLine[next] = prev;
  Store.CurLine = next != 0 ? next : prev;
  FreeLine(gone);
}

/*
 * Keeps the list in fixed tables, with the unused slots chained through the same NextLine table. A
 * held edit belongs to whichever line is current, so moving to another line commits it first.
 * InitPool must run before the rest, since a default store has no free slots.
 */
#include "drawlist/line_store.h"

#include "console/pc/tone.h"

void InitPool(LineStore& store) {
  store = LineStore{};
  // The last slot keeps NextLine 0 from the fresh store, which ends the free list.
  for (int slot = 2; slot < PoolSize; ++slot)
    store.NextLine[slot] = static_cast<int16_t>(slot + 1);
  store.FreeHead = 2;
  store.LineText[1] = BlankLine;
}

void HoldLine(LineStore& store) {
  if (store.BufferHeld) return;
  store.EditBuffer = store.LineText[store.CurLine];
  store.BufferHeld = true;
}

void CommitLine(LineStore& store) {
  if (!store.BufferHeld) return;
  store.LineText[store.CurLine] = store.EditBuffer;
  store.BufferHeld = false;
}

int16_t AllocLine(LineStore& store) {
  if (store.FreeHead == 0) {
    WarningTone();
    return 0;
  }
  int16_t slot = store.FreeHead;
  store.FreeHead = store.NextLine[slot];
  store.NextLine[slot] = 0;
  store.LineText[slot] = BlankLine;
  store.LineFromFile[slot] = false;
  return slot;
}

void FreeLine(LineStore& store, int16_t slot) {
  store.NextLine[slot] = store.FreeHead;
  store.FreeHead = slot;
}

bool AdvanceLine(LineStore& store) {
  CommitLine(store);
  int16_t next = store.NextLine[store.CurLine];
  if (next == 0) next = AllocLine(store);
  // With the pool exhausted CurLine stays, but the held edit is already committed.
  if (next == 0) return false;
  store.NextLine[store.CurLine] = next;
  store.PrevLine[next] = store.CurLine;
  store.CurLine = next;
  return true;
}

bool BackLine(LineStore& store) {
  CommitLine(store);
  if (store.PrevLine[store.CurLine] == 0) return false;
  store.CurLine = store.PrevLine[store.CurLine];
  return true;
}

void DeleteLine(LineStore& store) {
  if (store.NextLine[store.CurLine] == 0 && store.PrevLine[store.CurLine] == 0)
    return;
  // Clears BufferHeld; otherwise the deleted line's edit would later be stored into the line that
  // takes its place.
  CommitLine(store);
  int16_t gone = store.CurLine;
  int16_t prev = store.PrevLine[gone];
  int16_t next = store.NextLine[gone];
  if (prev != 0) store.NextLine[prev] = next;
  if (next != 0) store.PrevLine[next] = prev;
  store.CurLine = next != 0 ? next : prev;
  FreeLine(store, gone);
}

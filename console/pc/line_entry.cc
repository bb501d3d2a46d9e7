#include "console/pc/line_entry.h"

#include <algorithm>
#include <climits>

namespace {

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

int Length(const LineEntry& entry) {
  return static_cast<int>(entry.Text.size());
}

int WordLeft(const LineEntry& entry) {
  int p = entry.Position;
  while (p > 0 && !IsWordCharacter(entry.Text[p - 1])) --p;
  while (p > 0 && IsWordCharacter(entry.Text[p - 1])) --p;
  return p;
}

int WordRight(const LineEntry& entry) {
  int p = entry.Position;
  int length = Length(entry);
  while (p < length && IsWordCharacter(entry.Text[p])) ++p;
  while (p < length && !IsWordCharacter(entry.Text[p])) ++p;
  return p;
}

// Types one character at the position; false when the entry is full.
bool Type(LineEntry& entry, char c, KeyResult& result) {
  int at = entry.Position;
  bool overwrite = !entry.Insert && at < Length(entry);
  if (!overwrite && Length(entry) >= entry.Capacity) return false;
  if (overwrite)
    entry.Text[at] = c;
  else
    entry.Text.insert(entry.Text.begin() + at, c);
  ++entry.Position;
  result.ChangedFrom = std::min(result.ChangedFrom, at);
  return true;
}

void Erase(LineEntry& entry, int from, int count, KeyResult& result) {
  if (count <= 0) return;
  entry.Text.erase(from, count);
  result.ChangedFrom = std::min(result.ChangedFrom, from);
}

KeyResult ApplyExtendedKey(LineEntry& entry, int scan, KeyResult result);

// The PC model's control-letter editing keys, as the scan code of the
// extended key each stands for; 0 for none.
int ControlLetterScan(char c) {
  switch (c) {
    case '\x02':   // Ctrl+B
      return 115;  // Ctrl+Left
    case '\x06':   // Ctrl+F
      return 116;  // Ctrl+Right
    case '\x05':   // Ctrl+E
      return 117;  // Ctrl+End
    case '\x0B':   // Ctrl+K
      return 71;   // Home
    case '\x0E':   // Ctrl+N
      return 79;   // End
    case '\x12':   // Ctrl+R
      return 82;   // Ins
    default:
      return 0;
  }
}

// Keys delivered as one character.  Control letters without an editing
// meaning go into the entry as characters, except Ctrl+Z: an answer ends
// up in a DOS text file, which would end at that byte.
KeyResult ApplyOrdinaryKey(LineEntry& entry, char c, KeyResult result) {
  if (int scan = ControlLetterScan(c))
    return ApplyExtendedKey(entry, scan, result);
  switch (c) {
    case '\x03':  // Ctrl+C
      result.Break = true;
      return result;
    case '\x0D':  // Enter, Ctrl+M
      result.Ended = true;
      return result;
    case '\x0A':  // Ctrl+Enter
      return result;
    case '\x08':  // Backspace, Ctrl+H
      if (entry.Position > 0) --entry.Position;
      if (!entry.Text.empty()) Erase(entry, entry.Position, 1, result);
      return result;
    case '\x09': {  // Tab, Ctrl+I
      do {
        if (!Type(entry, ' ', result)) {
          result.Refused = true;
          break;
        }
      } while (entry.Position % 8 != 0);
      return result;
    }
    case '\x1B':  // Esc
    case '\x15':  // Ctrl+U
      Erase(entry, 0, Length(entry), result);
      entry.Position = 0;
      return result;
    case '\x14':  // Ctrl+T: the function-key line, which is not offered
      return result;
    case '\x1A':  // Ctrl+Z: a DOS reader takes it for the end of a file
      result.Refused = true;
      return result;
    default:
      if (!Type(entry, c, result)) result.Refused = true;
      return result;
  }
}

bool IsAltLetter(int scan) {
  return (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
         (scan >= 44 && scan <= 50);
}

KeyResult ApplyExtendedKey(LineEntry& entry, int scan, KeyResult result) {
  switch (scan) {
    case 75:  // Left
      if (entry.Position > 0) --entry.Position;
      return result;
    case 77:  // Right; at the end it types a blank
      if (entry.Position < Length(entry))
        ++entry.Position;
      else if (!Type(entry, ' ', result))
        result.Refused = true;
      return result;
    case 115:  // Ctrl+Left
      entry.Position = WordLeft(entry);
      return result;
    case 116:  // Ctrl+Right
      entry.Position = WordRight(entry);
      return result;
    case 71:  // Home
      entry.Position = 0;
      return result;
    case 79:  // End
      entry.Position = Length(entry);
      return result;
    case 117:  // Ctrl+End
      Erase(entry, entry.Position, Length(entry) - entry.Position, result);
      return result;
    case 82:  // Ins
      entry.Insert = !entry.Insert;
      return result;
    case 83:  // Del
      Erase(entry, entry.Position, entry.Position < Length(entry) ? 1 : 0,
            result);
      return result;
    case 72:   // Up
    case 80:   // Down
    case 119:  // Ctrl+Home
    case 118:  // Ctrl+PgDn
      result.Refused = true;
      return result;
    default:
      // Function keys in every combination, PgUp, PgDn, Ctrl+PgUp,
      // Shift+Tab, Alt+digits and the rest are ignored.
      result.Refused = IsAltLetter(scan);
      return result;
  }
}

}  // namespace

KeyResult ApplyKey(LineEntry& entry, std::string_view key) {
  KeyResult result;
  result.ChangedFrom = INT_MAX;
  if (key.empty()) return result;
  if (key[0] == '\0' && key.size() == 2)
    return ApplyExtendedKey(entry, static_cast<unsigned char>(key[1]), result);
  return ApplyOrdinaryKey(entry, key[0], result);
}

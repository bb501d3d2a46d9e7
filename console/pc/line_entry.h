// The editing state of one keyboard line read: the entry, its position
// and the reader's own insert mode, and what each key does to them.
// Nothing here touches the screen; line_input.cc echoes the result.
#pragma once

#include <string>
#include <string_view>

// The longest entry a line read takes.
constexpr int MaxEntryLength = 255;

struct LineEntry {
  std::string Text;  // code page 437, at most Capacity characters
  int Position = 0;  // 0..Text.size()
  bool Insert = false;
  int Capacity = MaxEntryLength;
};

struct KeyResult {
  bool Ended = false;    // Enter
  bool Break = false;    // Ctrl+C
  bool Refused = false;  // answer with a beep
  // First entry index whose character changed (or whose cell must be
  // blanked); Text.size() or more when no cell changed.
  int ChangedFrom = 0;
};

// Applies one key text (see key_codes.h) to the entry.
KeyResult ApplyKey(LineEntry& entry, std::string_view key);

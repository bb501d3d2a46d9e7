/*
 * Reads decoded keys in batches and prints one line for each, giving its codes, a readable name
 * and its raw bytes. RunShowKeys sets the terminal up, loops and cleans up; KeyReport builds each
 * line and asks KeyName for the name. KeyName sends one-byte keys to CharacterName and looks
 * longer ones up by their second byte in a table of 256 names. On a terminal, raw mode and the
 * signal restore record must be in place before the first line is printed, and both are undone
 * after the loop.
 */
#include "console/terminal/show_keys.h"

#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/pc/key_codes.h"
#include "console/terminal/host_input.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"
#include "console/write_all.h"

namespace {

// Names of the extended keys by scan code, built from the same tables
// the decoder uses so that the two cannot disagree.
std::array<std::string, 256> ExtendedKeyNames() {
  std::array<std::string, 256> names;
  auto name = [&](const std::string& key, std::string text) {
    std::string& slot = names[static_cast<unsigned char>(key[1])];
    // The first name given to a scan code stays, so the order of the calls below decides which
    // name wins when two keys share a code.
    if (slot.empty()) slot = std::move(text);
  };
  struct Modifier {
    int Code;
    const char* Prefix;
  };
  static constexpr Modifier modifiers[] = {
      {1, ""}, {2, "Shift+"}, {5, "Ctrl+"}, {3, "Alt+"}};
  for (Modifier m : modifiers) {
    for (int f = 1; f <= 12; ++f) {
      name(FunctionKeyText(f, m.Code), m.Prefix + ("F" + std::to_string(f)));
    }
  }
  // The order must match the values of CursorKey, since the loop casts the index k straight to
  // that type.
  static constexpr const char* cursorNames[] = {"Up",   "Down", "Left", "Right",
                                                "Home", "End",  "PgUp", "PgDn",
                                                "Ins",  "Del"};
  // Picked by position: plain, Ctrl and Alt, without Shift. Reordering modifiers would change the
  // choice.
  for (Modifier m : {modifiers[0], modifiers[2], modifiers[3]}) {
    for (int k = 0; k < 10; ++k) {
      name(CursorKeyText(static_cast<CursorKey>(k), m.Code),
           std::string(m.Prefix) + cursorNames[k]);
    }
  }
  // Named by the key's unshifted symbol, letters as upper case.
  for (char c :
       std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-=[];'`\\,./")) {
    name(AltKeyText(static_cast<unsigned char>(c)), "Alt+" + std::string(1, c));
  }
  name(Keys::ShiftTab, "Shift+Tab");
  name(ExtendedKey(3), "Ctrl+2");
  name(ExtendedKey(1), "Alt+Esc");
  name(ExtendedKey(14), "Alt+Backspace");
  name(ExtendedKey(28), "Alt+Enter");
  name(ExtendedKey(148), "Ctrl+Tab");
  name(ExtendedKey(165), "Alt+Tab");
  return names;
}

std::string CharacterName(unsigned char c) {
  switch (c) {
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 10:
      return "Ctrl+Enter";
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    case 28:
      return "Ctrl+\\";
    case 29:
      return "Ctrl+]";
    case 30:
      return "Ctrl+6";
    case 31:
      return "Ctrl+-";
    case 32:
      return "Space";
    case 127:
      return "Ctrl+Backspace";
  }
  // Codes the switch has already named do not get here: 1 gives Ctrl+A, but 8 gives Backspace
  // rather than Ctrl+H.
  if (c >= 1 && c <= 26)
    return "Ctrl+" + std::string(1, static_cast<char>('A' + c - 1));
  if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
  return "character " + std::to_string(c);
}

// The errno of a failed write, else 0.
int PrintLine(const std::string& text, bool raw) {
  // A terminal without output processing moves down on \n but not back to the first column, so raw
  // output carries its own \r.
  return WriteAll(STDOUT_FILENO, text + (raw ? "\r\n" : "\n")) ? 0 : errno;
}

}  // namespace

std::string KeyName(const std::string& key) {
  if (key.empty()) return "(no key)";
  if (key.size() == 1) return CharacterName(static_cast<unsigned char>(key[0]));
  // A constant table, built at the first extended key shown.
  static const std::array<std::string, 256> names = ExtendedKeyNames();
  const std::string& name = names[static_cast<unsigned char>(key[1])];
  return name.empty()
             ? "extended " + std::to_string(static_cast<unsigned char>(key[1]))
             : name;
}

std::string KeyReport(const DecodedKey& key) {
  std::string codes;
  // Unsigned, so that a byte above 127 prints as 128 to 255 and not as a negative number.
  for (unsigned char c : key.Key) {
    if (!codes.empty()) codes += ',';
    codes += std::to_string(c);
  }
  if (codes.empty()) codes = "-";
  std::string bytes;
  for (unsigned char c : key.Bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", c);
    if (!bytes.empty()) bytes += ' ';
    bytes += hex;
  }
  return codes + "  " + KeyName(key.Key) + "  [" + bytes + "]";
}

int RunShowKeys(int& writeError) {
  bool terminal = isatty(STDIN_FILENO);
  if (terminal) {
    // A signal that ends the diagnostic gives the terminal back as found:
    // keypad mode off and the saved termios.
    termios saved;
    // Without a terminfo entry the common sequences still decode.
    bool haveTerminfo = LoadTerminfo();
    // The settings are read before raw mode changes them, so saved holds what the terminal had at
    // the start.
    if (tcgetattr(STDIN_FILENO, &saved) != 0 || !EnterRawMode()) {
      std::fprintf(stderr,
                   "runplot: cannot set up the terminal for --show-keys\n");
      return 1;
    }
    // tigetstr gives null for an absent capability and -1 for a name that is not a string
    // capability; both count as having no bytes to send.
    const char* keypadOff = haveTerminfo ? tigetstr("rmkx") : nullptr;
    bool haveKeypadOff =
        keypadOff != nullptr && keypadOff != reinterpret_cast<const char*>(-1);
    InstallSignalHandlers();
    // The record takes its own copies of the bytes and of saved, so it stays valid after this
    // block's locals are gone.
    SetSignalRestore(STDOUT_FILENO, haveKeypadOff ? keypadOff : "",
                     STDIN_FILENO, &saved);
  }
  AttachHostInput(STDIN_FILENO, terminal);
  writeError =
      PrintLine("Press keys to see their codes; Esc twice ends.", terminal);
  bool lastWasEsc = false, done = writeError != 0;
  while (!done) {
    std::vector<DecodedKey> keys = WaitDecodedKeys();
    if (keys.empty()) break;
    for (const DecodedKey& key : keys) {
      writeError = PrintLine(KeyReport(key), terminal);
      // Tested after printing, so the second Esc is still shown. lastWasEsc outlives the batch, so
      // the two may arrive in separate reads; Esc, a, Esc does not end the loop.
      if (writeError != 0 || (key.Key == Keys::Esc && lastWasEsc)) {
        done = true;
        break;
      }
      lastWasEsc = key.Key == Keys::Esc;
    }
  }
  DetachHostInput();
  if (terminal) {
    ClearSignalRestore();
    LeaveRawMode();
  }
  // A failed write also returns 0; the caller learns of it from writeError alone.
  return 0;
}

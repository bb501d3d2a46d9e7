/*
 * Prints one line for each decoded key: its codes, a readable name and the bytes received.
 * RunShowKeys prepares the terminal, attaches the input and loops over batches of keys; KeyReport
 * builds each line and asks KeyName for the name, which comes from CharacterName for one-byte keys
 * and from a table for extended ones. The terminal state found at the start is kept in file-level
 * variables, filled before the signal handlers are installed, so that a handler can put it back.
 */
#include "console/show_keys.h"

#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "console/host_input.h"
#include "console/key_codes.h"
#include "console/terminal.h"

namespace {

// Names of the extended keys by scan code, built from the same tables
// the decoder uses so that the two cannot disagree.
std::array<std::string, 256> ExtendedKeyNames() {
  std::array<std::string, 256> names;
  // The second byte of an extended key is its scan code and picks the slot. The first name given
  // to a slot stays, so the order of the calls below decides between keys that share a code.
  auto name = [&](const std::string& key, std::string text) {
    std::string& slot = names[static_cast<unsigned char>(key[1])];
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
  static constexpr const char* cursorNames[] = {
      "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"};
  // Shift is left out for the cursor keys. The entries are picked by index, so this line depends
  // on the order of the modifiers table.
  for (Modifier m : {modifiers[0], modifiers[2], modifiers[3]}) {
    // The index is cast to CursorKey, so cursorNames has to follow the order of that enumeration.
    for (int k = 0; k < 10; ++k) {
      name(CursorKeyText(static_cast<CursorKey>(k), m.Code),
           std::string(m.Prefix) + cursorNames[k]);
    }
  }
  // Named by the key's unshifted symbol, letters as upper case.
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-=[];'`\\,./")) {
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

// The switch must come before the ranges: 8, 9, 10 and 13 would otherwise be named as Ctrl with a
// letter. Code 3 falls through to 'A' + 3 - 1 and gives "Ctrl+C"; 0 and codes above 127 are shown
// as numbers.
std::string CharacterName(unsigned char c) {
  switch (c) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 10: return "Ctrl+Enter";
    case 13: return "Enter";
    case 27: return "Esc";
    case 28: return "Ctrl+\\";
    case 29: return "Ctrl+]";
    case 30: return "Ctrl+6";
    case 31: return "Ctrl+-";
    case 32: return "Space";
    case 127: return "Ctrl+Backspace";
  }
  if (c >= 1 && c <= 26) return "Ctrl+" + std::string(1, static_cast<char>('A' + c - 1));
  if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
  return "character " + std::to_string(c);
}

// What the signal handler needs to give the terminal back: the state
// found, and the string that ends keypad transmit mode.
termios SavedTerminal;
// Stays false until tcgetattr has succeeded, so that the handler never applies settings that were
// not read.
bool TerminalSaved = false;
const char* KeypadOff = nullptr;

// Raising the signal again under its default action lets the parent process see the real cause of
// death. The signal is blocked while its handler runs, so it takes effect on return.
void RestoreAndDie(int signalNumber) {
  if (TerminalSaved) tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
  if (KeypadOff != nullptr) {
    ssize_t ignored = write(STDOUT_FILENO, KeypadOff, std::strlen(KeypadOff));
    (void)ignored;
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = RestoreAndDie;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    sigaction(signalNumber, &action, nullptr);
  }
}

void PrintLine(const std::string& text, bool raw) {
  std::string line = text + (raw ? "\r\n" : "\n");
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::string KeyName(const std::string& key) {
  if (key.empty()) return "(no key)";
  if (key.size() == 1) return CharacterName(static_cast<unsigned char>(key[0]));
  // Built once, at the first extended key.
  static const std::array<std::string, 256> names = ExtendedKeyNames();
  const std::string& name = names[static_cast<unsigned char>(key[1])];
  return name.empty() ? "extended " + std::to_string(static_cast<unsigned char>(key[1]))
                      : name;
}

// For the letter A sent as one byte the line is "65  A  [41]": codes in decimal, bytes in
// hexadecimal. A key without codes shows "-".
std::string KeyReport(const DecodedKey& key) {
  std::string codes;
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

int RunShowKeys() {
  bool terminal = isatty(STDIN_FILENO);
  bool haveTerminfo = LoadTerminfo();
  if (terminal) {
    TerminalSaved = tcgetattr(STDIN_FILENO, &SavedTerminal) == 0;
    if (haveTerminfo) {
      const char* keypadOff = tigetstr("rmkx");
      // tigetstr returns null for an absent capability and -1 for a name that is not a string
      // capability; neither may be written out.
      if (keypadOff != nullptr && keypadOff != reinterpret_cast<const char*>(-1)) {
        KeypadOff = keypadOff;
      }
    }
    // The handlers go in after the state is saved and before raw mode begins, so a signal in
    // between finds something to restore.
    CatchEndingSignals();
    if (!EnterRawMode()) {
      std::fprintf(stderr, "runplot: cannot put the terminal into raw mode\n");
      return 1;
    }
  }
  AttachHostInput(STDIN_FILENO, terminal);
  PrintLine("Press keys to see their codes; Esc twice ends.", terminal);
  // lastWasEsc outlives a batch, so the two Esc may arrive in separate reads. Any other key
  // between them starts the count again: Esc, x, Esc, Esc ends at the fourth key.
  bool lastWasEsc = false, done = false;
  while (!done) {
    std::vector<DecodedKey> keys = WaitDecodedKeys();
    if (keys.empty()) break;
    for (const DecodedKey& key : keys) {
      PrintLine(KeyReport(key), terminal);
      if (key.Key == Keys::Esc && lastWasEsc) {
        done = true;
        break;
      }
      lastWasEsc = key.Key == Keys::Esc;
    }
  }
  DetachHostInput();
  if (terminal) LeaveRawMode();
  return 0;
}

#include "console/terminal/terminfo_keys.h"

#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "console/pc/key_codes.h"
#include "console/terminal/locale_codeset.h"

namespace {

// A string capability of the loaded entry, or null when it has none.
const char* TerminfoString(const std::string& name) {
  const char* value = tigetstr(name.c_str());
  if (value == nullptr || value == reinterpret_cast<const char*>(-1))
    return nullptr;
  return value;
}

void AddCapability(KeyDecoder& decoder, const std::string& name,
                   std::string key) {
  if (const char* value = TerminfoString(name))
    AddKeySequence(decoder, value, std::move(key));
}

}  // namespace

void AddTerminfoSequences(KeyDecoder& decoder) {
  if (cur_term == nullptr) return;
  // A one-byte kbs (^H or DEL) is Backspace already; an escape sequence
  // is added like any other key.
  AddCapability(decoder, "kbs", Keys::Backspace);

  struct Named {
    const char* Name;
    CursorKey Key;
  };
  for (Named k : {Named{"kcuu1", CursorKey::Up},
                  {"kcud1", CursorKey::Down},
                  {"kcub1", CursorKey::Left},
                  {"kcuf1", CursorKey::Right},
                  {"khome", CursorKey::Home},
                  {"kend", CursorKey::End},
                  {"kpp", CursorKey::PgUp},
                  {"knp", CursorKey::PgDn},
                  {"kich1", CursorKey::Ins},
                  {"kdch1", CursorKey::Del},
                  // The keypad's corners.
                  {"ka1", CursorKey::Home},
                  {"ka3", CursorKey::PgUp},
                  {"kc1", CursorKey::End},
                  {"kc3", CursorKey::PgDn}}) {
    AddCapability(decoder, k.Name, CursorKeyText(k.Key, 1));
  }
  // Modified forms: kLFT is Shift+Left, kLFT3 Alt+Left, kLFT5 Ctrl+Left
  // and so on (the digit is xterm's modifier parameter).
  for (Named k : {Named{"kUP", CursorKey::Up},
                  {"kDN", CursorKey::Down},
                  {"kLFT", CursorKey::Left},
                  {"kRIT", CursorKey::Right},
                  {"kHOM", CursorKey::Home},
                  {"kEND", CursorKey::End},
                  {"kPRV", CursorKey::PgUp},
                  {"kNXT", CursorKey::PgDn},
                  {"kIC", CursorKey::Ins},
                  {"kDC", CursorKey::Del}}) {
    AddCapability(decoder, k.Name, CursorKeyText(k.Key, 2));
    for (int m = 2; m <= 8; ++m) {
      AddCapability(decoder, k.Name + std::to_string(m),
                    CursorKeyText(k.Key, m));
    }
  }
  AddCapability(decoder, "kcbt", Keys::ShiftTab);
  AddCapability(decoder, "kent", Keys::Enter);

  for (int f = 1; f <= 12; ++f) {
    AddCapability(decoder, "kf" + std::to_string(f), FunctionKeyText(f, 1));
  }
  // kf13 and up are xterm's modified F1-F12 in groups of twelve (Shift,
  // Ctrl, Ctrl+Shift, Alt, Alt+Shift) only where the entry says so with
  // modifier parameters; rxvt and the Linux console number them as
  // VT220 keys instead, which the common forms know.
  const char* thirteen = TerminfoString("kf13");
  if (thirteen == nullptr || std::strchr(thirteen, ';') == nullptr) return;
  static constexpr int groupModifiers[] = {2, 5, 6, 3, 4};
  for (int n = 13; n <= 63; ++n) {
    int group = (n - 13) / 12, f = (n - 13) % 12 + 1;
    AddCapability(decoder, "kf" + std::to_string(n),
                  FunctionKeyText(f, groupModifiers[group]));
  }
}

char TerminalEraseByte(int fd) {
  termios modes;
  if (tcgetattr(fd, &modes) != 0) return 0;
  auto erase = static_cast<unsigned char>(modes.c_cc[VERASE]);
  // Only a control byte: a printable erase character ("stty erase #")
  // would make that character impossible to type.  Enter, Tab and Esc
  // keep their own meaning.
  bool control = erase < 32 || erase == 127;
  if (!control || erase == _POSIX_VDISABLE || erase == '\r' || erase == '\n' ||
      erase == '\t' || erase == 0x1B)
    return 0;
  return static_cast<char>(erase);
}

KeyDecoder MakeHostKeyDecoder(bool piped) {
  KeyDecoder decoder;
  decoder.Piped = piped;
  decoder.Utf8 = LocaleIsUtf8();
  decoder.EightBitSet = UserCharset();
  if (!piped) decoder.EraseByte = TerminalEraseByte(STDIN_FILENO);
  AddTerminfoSequences(decoder);
  AddCommonSequences(decoder);
  return decoder;
}

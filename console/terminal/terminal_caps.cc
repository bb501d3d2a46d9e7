/*
 * Turns the terminfo entry of one terminal into a TerminalCaps. LoadTerminfoEntry has to succeed
 * first, because ReadTerminalCaps reads from the entry that setupterm made current. Strings that
 * take parameters are stored as patterns for Param to expand, the others as finished bytes; a
 * missing string is empty unless a fallback fills it.
 */
#include "console/terminal/terminal_caps.h"

#include <term.h>

#include <cstdlib>
#include <cstring>

#include "console/pc/cp437.h"

namespace {

// Terminfo's delays ("$<5>") mean nothing to a terminal emulator and
// would be sent as text, so they are cut out.
std::string StripPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      // Without a closing ">" nothing is cut and the "$" is copied as text; with one, "a$<5>b"
      // becomes "ab".
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Cap(const char* name) {
  char* value = tigetstr(name);
  // tigetstr returns null for a string the entry lacks and -1 for a name that is no string
  // capability; both come back as empty.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string PlainCap(const char* name) {
  return StripPadding(Cap(name).c_str());
}

bool NameStarts(const std::string& name, const char* prefix) {
  return name.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

bool FollowsXterm(const std::string& name) {
  for (const char* prefix :
       {"xterm", "tmux", "screen", "rxvt", "vte", "gnome", "konsole",
        "alacritty", "foot", "kitty", "st-", "wezterm", "contour"})
    if (NameStarts(name, prefix)) return true;
  return name == "st";
}

bool LoadTerminfoEntry(const char* termName) {
  int status = 0;
  if (termName == nullptr || *termName == '\0') return false;
  // Given a status pointer, setupterm returns its error instead of printing it and exiting the
  // process.
  return setupterm(termName, -1, &status) == 0 && status == 1;
}

// Delays are cut after the expansion, and an empty pattern gives no bytes, so callers can append
// the result unchecked. With the pattern "\x1b[%i%p1%d;%p2%dH", a = 4 and b = 9 give "\x1b[5;10H",
// as %i adds one to both.
std::string Param(const std::string& pattern, int a, int b) {
  if (pattern.empty()) return {};
  char* result = tiparm(pattern.c_str(), a, b);
  return result ? StripPadding(result) : std::string();
}

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

TerminalCaps ReadTerminalCaps(const std::string& termName,
                              const LocaleCharset& charset, bool noColor) {
  TerminalCaps caps;
  caps.CursorAddress = Cap("cup");
  caps.ScrollRegion = Cap("csr");
  caps.ColumnAddress = Cap("hpa");
  caps.RowAddress = Cap("vpa");
  caps.CursorRightBy = Cap("cuf");
  caps.CursorLeftBy = Cap("cub");
  caps.EraseChars = Cap("ech");
  caps.Foreground = Cap("setaf");
  caps.Background = Cap("setab");
  caps.ForegroundPc = Cap("setf");
  caps.BackgroundPc = Cap("setb");
  caps.CursorRight = PlainCap("cuf1");
  caps.CursorLeft = PlainCap("cub1");
  caps.CursorDown = PlainCap("cud1");
  caps.CursorUp = PlainCap("cuu1");
  caps.CarriageReturn = PlainCap("cr");
  caps.ScrollForward = PlainCap("ind");
  caps.Clear = PlainCap("clear");
  caps.ClearToLineEnd = PlainCap("el");
  caps.ClearToScreenEnd = PlainCap("ed");
  caps.AttrsOff = PlainCap("sgr0");
  caps.Bold = PlainCap("bold");
  caps.Blink = PlainCap("blink");
  caps.Reverse = PlainCap("rev");
  caps.CursorHidden = PlainCap("civis");
  caps.CursorNormal = PlainCap("cnorm");
  caps.AcsOn = PlainCap("smacs");
  caps.AcsOff = PlainCap("rmacs");
  caps.AcsEnable = PlainCap("enacs");
  caps.KeypadOn = PlainCap("smkx");
  caps.KeypadOff = PlainCap("rmkx");
  caps.PasteOn = PlainCap("BE");
  caps.PasteOff = PlainCap("BD");
  // The pair is replaced together, so paste mode is not turned on with no string to turn it off.
  if (caps.PasteOn.empty() || caps.PasteOff.empty()) {
    bool xterm = FollowsXterm(termName);
    caps.PasteOn = xterm ? "\x1b[?2004h" : "";
    caps.PasteOff = xterm ? "\x1b[?2004l" : "";
  }
  caps.Bell = PlainCap("bel");
  if (caps.Bell.empty()) caps.Bell = "\a";
  caps.AltScreenOff = PlainCap("rmcup");
  if (caps.CarriageReturn.empty()) caps.CarriageReturn = "\r";

  std::string acsc = Cap("acsc");
  // acsc is a run of letter and glyph pairs: "q-x|" maps q to "-" and x to "|". An odd last byte
  // has no partner and is left out.
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    auto letter = static_cast<unsigned char>(acsc[i]);
    auto drawn = static_cast<unsigned char>(acsc[i + 1]);
    // Only printable stand-ins: a control byte here could move the
    // cursor.
    if (letter < 128 && drawn >= 0x20 && drawn < 0x7F)
      caps.AcsMap[letter] = static_cast<char>(drawn);
  }

  caps.Colors = tigetnum("colors");
  // tigetnum gives a negative number when the entry has no colour count; that becomes 0, as
  // noColor does.
  if (caps.Colors < 0 || noColor) caps.Colors = 0;
  caps.BackColorErase = tigetflag("bce") > 0;
  // tmux fills cleared cells with the current background even though
  // its terminfo entries do not say so.
  if (NameStarts(termName, "tmux")) caps.BackColorErase = true;
  caps.AutoMargin = tigetflag("am") > 0;
  caps.EatNewlineGlitch = tigetflag("xenl") > 0;
  caps.LinuxConsole = NameStarts(termName, "linux");
  caps.Utf8 = charset.Utf8;
  if (!caps.Utf8) {
    // Code 0 is drawn as a blank, like a space.
    for (int code = 1; code < 256; ++code)
      caps.LocaleGlyphs[code] =
          ByteForCharacter(charset, Cp437ToUnicode(static_cast<uint8_t>(code)));
  }

  caps.CursorStyle = Cap("Ss");
  caps.CursorStyleReset = PlainCap("Se");
  if (caps.CursorStyle.empty() && FollowsXterm(termName))
    caps.CursorStyle = "\x1b[%p1%d q";
  // A reset is supplied only where a style can be set, so a terminal with neither gets no such
  // bytes.
  if (caps.CursorStyleReset.empty() && !caps.CursorStyle.empty())
    caps.CursorStyleReset = "\x1b[0 q";
  return caps;
}

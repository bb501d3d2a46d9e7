#include "console/terminal/mode_defaults.h"

#include <term.h>

#include "console/terminal/terminal_caps.h"

namespace {

std::string Cap(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Every mouse-reporting mode xterm knows, in one reset: X10 (9), normal
// (1000), highlight (1001), button (1002) and any-motion (1003)
// tracking, and the UTF-8 (1005), SGR (1006), urxvt (1015) and SGR-pixel
// (1016) encodings.
constexpr char XtermMouseOff[] =
    "\x1b[?9;1000;1001;1002;1003;1005;1006;1015;1016l";

}  // namespace

std::string ReadModeDefaults(const std::string& termName) {
  const bool xterm = FollowsXterm(termName);
  std::string bytes = Param(Cap("rmir"), 0);
  std::string autowrap = Param(Cap("smam"), 0);
  if (autowrap.empty() && xterm) autowrap = "\x1b[?7h";
  bytes += autowrap;
  // XM, ncurses' mouse switch, names only the modes it turns on.
  bytes += xterm ? std::string(XtermMouseOff) : Param(Cap("XM"), 0);
  bytes += Param(Cap("op"), 0);
  // The normal set: rmacs, and on xterm's kind both ways a program may
  // have left line drawing on (G0 designated, or G1 shifted in).
  std::string charset = Param(Cap("rmacs"), 0);
  if (xterm) {
    if (charset.find("\x1b(B") == std::string::npos) charset += "\x1b(B";
    if (charset.find('\x0f') == std::string::npos) charset += '\x0f';
  }
  return bytes + charset;
}

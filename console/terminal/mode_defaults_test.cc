#include "console/terminal/mode_defaults.h"

#include <gtest/gtest.h>
#include <term.h>

#include <string>

#include "console/terminal/terminal_caps.h"

namespace {

std::string DefaultsFor(const char* term) {
  if (!LoadTerminfoEntry(term)) {
    ADD_FAILURE() << "no terminfo entry for " << term;
    return {};
  }
  std::string bytes = ReadModeDefaults(term);
  del_curterm(cur_term);
  return bytes;
}

TEST(ModeDefaults, TerminfoStringsWithXtermsFormsWhereTheEntryLacksThem) {
  const std::string xtermMouse =
      "\x1b[?9;1000;1001;1002;1003;1005;1006;1015;1016l";
  const struct {
    const char* Term;
    std::string Bytes;
  } cases[] = {
      // rmir, smam, every mouse mode, op, rmacs and a shift into G0.
      {"xterm-256color",
       "\x1b[4l\x1b[?7h" + xtermMouse + "\x1b[39;49m\x1b(B\x0f"},
      // No smam in the entry: xterm's; rmacs is a shift, so G0 too.
      {"tmux-256color",
       "\x1b[4l\x1b[?7h" + xtermMouse + "\x1b[39;49m\x0f\x1b(B"},
      // Not xterm's kind: only what the entry names.
      {"linux", "\x1b[4l\x1b[?7h\x1b[39;49m\x0f"},
      {"vt100", "\x1b[?7h\x0f"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultsFor(c.Term), c.Bytes) << c.Term;
}

}  // namespace

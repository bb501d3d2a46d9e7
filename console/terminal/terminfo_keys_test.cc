#include "console/terminal/terminfo_keys.h"

#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include "console/pc/key_codes.h"

namespace {

struct TermCase {
  const char* Term;
  const char* Bytes;
  std::string Key;
};

// The decoder for a terminal type as the host builds it.
KeyDecoder DecoderFor(const char* term) {
  int status = 0;
  KeyDecoder decoder;
  if (setupterm(term, 1, &status) != 0) {
    ADD_FAILURE() << "no terminfo entry for " << term;
    return decoder;
  }
  AddTerminfoSequences(decoder);
  AddCommonSequences(decoder);
  del_curterm(cur_term);
  return decoder;
}

TEST(TerminfoKeys, TerminfoStringsComeBeforeTheCommonForms) {
  const TermCase cases[] = {
      {"xterm-256color", "\x1b[1;2P", ExtendedKey(84)},   // kf13
      {"xterm-256color", "\x1b[1;5P", ExtendedKey(94)},   // kf25
      {"xterm-256color", "\x1b[1;3P", ExtendedKey(104)},  // kf49
      {"xterm-256color", "\x1b[24;3~", ExtendedKey(140)},
      {"xterm-256color", "\x1b[1;5D", Keys::CtrlLeft},  // kLFT5
      {"tmux-256color", "\x1b[1~", Keys::Home},
      {"tmux-256color", "\x1b[4~", Keys::End},
      {"screen", "\x1bOP", Keys::F1},
      // kcbt is ESC Tab on the Linux console, not Alt+Tab.
      {"linux", "\x1b\t", Keys::ShiftTab},
      {"linux", "\x1b[[A", Keys::F1},
      // kf13 is VT220's F13 there (Shift+F3), not xterm's Shift+F1.
      {"linux", "\x1b[25~", ExtendedKey(86)},
      {"rxvt", "\x1b[7~", Keys::Home},
      {"rxvt", "\x1bOd", Keys::CtrlLeft},
  };
  for (const TermCase& c : cases) {
    KeyDecoder decoder = DecoderFor(c.Term);
    std::vector<DecodedKey> keys = DecodeKeys(decoder, c.Bytes);
    ASSERT_EQ(keys.size(), 1u)
        << c.Term << " " << testing::PrintToString(c.Bytes);
    EXPECT_EQ(keys[0].Key, c.Key)
        << c.Term << " " << testing::PrintToString(c.Bytes);
  }
}

// vt100 says its Backspace key sends ^H; tmux and many terminals send
// DEL for it all the same.  Both are Backspace.
TEST(TerminfoKeys, BackspaceWhateverKbsSays) {
  for (const char* term : {"vt100", "xterm-256color", "linux"}) {
    KeyDecoder decoder = DecoderFor(term);
    std::vector<DecodedKey> keys = DecodeKeys(decoder, "\x7f\x08");
    ASSERT_EQ(keys.size(), 2u) << term;
    EXPECT_EQ(keys[0].Key, Keys::Backspace) << term;
    EXPECT_EQ(keys[1].Key, Keys::Backspace) << term;
  }
}

TEST(TerminfoKeys, EraseCharacterOfATerminal) {
  EXPECT_EQ(TerminalEraseByte(-1), 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_EQ(TerminalEraseByte(pipeEnds[0]), 0);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace

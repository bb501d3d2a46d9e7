#include "console/terminal/background_query.h"

#include <gtest/gtest.h>

namespace {

TEST(BackgroundQuery, ReadsTheColourOfAnAnswer) {
  struct Case {
    const char* Text;
    BackgroundColour Colour;
  } cases[] = {
      {"rgb:0000/0000/0000", BackgroundColour::Black},
      {"rgb:0f0f/0f0f/0f0f", BackgroundColour::Black},  // 1/16 and below
      {"rgb:1010/0000/0000", BackgroundColour::Other},  // just above
      {"rgb:0/0/0", BackgroundColour::Black},
      {"rgb:1/0/0", BackgroundColour::Other},  // 1/15
      {"rgb:ff/ff/ff", BackgroundColour::Other},
      {"rgb:282c/3434/0000", BackgroundColour::Other},
      {"rgba:0000/0000/0000/ffff", BackgroundColour::Black},
      {"rgb:0000/0000", BackgroundColour::Unknown},
      {"rgb:00000/0/0", BackgroundColour::Unknown},
      {"rgb:00/0g/00", BackgroundColour::Unknown},
      {"rgb:0/0/0/0", BackgroundColour::Unknown},
      {"#000000", BackgroundColour::Unknown},
      {"", BackgroundColour::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourOfAnswer(c.Text), c.Colour) << c.Text;
}

// The answers as they come, cut anywhere and mixed with typed keys:
// every byte that is not an answer stays a key, in order.
TEST(BackgroundQuery, SortsAnswersFromKeys) {
  struct Case {
    std::vector<std::string> Reads;
    BackgroundColour Colour;
    bool Answered;
    std::string Keys;
  } cases[] = {
      {{"\x1b]11;rgb:0000/0000/0000\x1b\\\x1b[?1;2c"},
       BackgroundColour::Black,
       true,
       ""},
      {{"\x1b]11;rgb:ffff/ffff/ffff\a", "\x1b[?62;22c"},
       BackgroundColour::Other,
       true,
       ""},
      {{"\x1b[?6c"}, BackgroundColour::Unknown, true, ""},
      {{"ab\x1b", "]11;rgb:0/0/0\x1b", "\\c\x1b[", "A\x1b[?6", "2c", "\x1b[Bz"},
       BackgroundColour::Black,
       true,
       "abc\x1b[A\x1b[Bz"},
      // No answer yet when the wait ends: an answer cut short is
      // dropped, a lone Esc typed last is a key.
      {{"x\x1b]11;rgb:00"}, BackgroundColour::Unknown, false, "x"},
      {{"x\x1b"}, BackgroundColour::Unknown, false, "x\x1b"},
      {{"\x1b[?1;2"
        "5"},
       BackgroundColour::Unknown,
       false,
       ""},
      // Other OSC strings are no keys either; an overlong one is no
      // answer and stays bytes for the key decoder.
      {{"\x1b]10;rgb:1/1/1\a\x1b[?1c"}, BackgroundColour::Unknown, true, ""},
      {{"\x1b]11;" + std::string(80, '0')},
       BackgroundColour::Unknown,
       false,
       "\x1b]11;" + std::string(80, '0')},
  };
  for (const Case& c : cases) {
    BackgroundAnswers answers;
    std::string all;
    for (const std::string& read : c.Reads) {
      ScanAnswers(answers, read);
      all += read;
    }
    EndAnswers(answers);
    SCOPED_TRACE(testing::PrintToString(all));
    EXPECT_EQ(answers.Colour, c.Colour);
    EXPECT_EQ(answers.DeviceAnswered, c.Answered);
    EXPECT_EQ(answers.Keys, c.Keys);
  }
}

TEST(BackgroundQuery, AsksOnlyWhereTheAnswerChangesTheBytes) {
  TerminalCaps caps;
  caps.Colors = 8;
  caps.Foreground = "\x1b[3%p1%dm";
  caps.Background = "\x1b[4%p1%dm";
  EXPECT_TRUE(BackgroundMatters(caps));
  caps.BackColorErase = true;
  EXPECT_FALSE(BackgroundMatters(caps));
  caps.BackColorErase = false;
  caps.Colors = 0;  // monochrome, NO_COLOR among them
  EXPECT_FALSE(BackgroundMatters(caps));
}

}  // namespace

#include "console/terminal/background_query.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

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

// The whole exchange over pipes: the query goes out, and what comes
// back is sorted, the keys typed before and after the answers kept.
TEST(BackgroundQuery, AsksAndReadsUntilTheDeviceAnswer) {
  int query[2], reply[2];
  ASSERT_EQ(pipe(query), 0);
  ASSERT_EQ(pipe(reply), 0);
  std::string_view sent = "x\x1b]11;rgb:0000/0000/0000\a\x1b[?6cy";
  ASSERT_EQ(write(reply[1], sent.data(), sent.size()),
            static_cast<ssize_t>(sent.size()));
  BackgroundAnswers answers = AskDefaultBackground(reply[0], query[1], 1000);
  EXPECT_EQ(answers.Colour, BackgroundColour::Black);
  EXPECT_TRUE(answers.DeviceAnswered);
  EXPECT_EQ(answers.Keys, "xy");
  char asked[32] = {};
  ssize_t got = read(query[0], asked, sizeof asked);
  EXPECT_EQ(std::string(asked, got > 0 ? got : 0), "\x1b]11;?\x1b\\\x1b[c");
  // A terminal that says nothing: the wait ends, unknown, no keys.
  BackgroundAnswers silent = AskDefaultBackground(reply[0], query[1], 20);
  EXPECT_EQ(silent.Colour, BackgroundColour::Unknown);
  EXPECT_FALSE(silent.DeviceAnswered);
  EXPECT_EQ(silent.Keys, "");
  for (int fd : {query[0], query[1], reply[0], reply[1]}) close(fd);
}

// The device answer ends the wait at once, however long the bound: a
// minute's bound here, on a reply that stays open.
TEST(BackgroundQuery, TheDeviceAnswerEndsTheWait) {
  int query[2], reply[2];
  ASSERT_EQ(pipe(query), 0);
  ASSERT_EQ(pipe(reply), 0);
  std::string_view sent = "\x1b[?6c";
  ASSERT_EQ(write(reply[1], sent.data(), sent.size()),
            static_cast<ssize_t>(sent.size()));
  auto started = std::chrono::steady_clock::now();
  BackgroundAnswers answers = AskDefaultBackground(reply[0], query[1], 60000);
  EXPECT_TRUE(answers.DeviceAnswered);
  EXPECT_LT(std::chrono::steady_clock::now() - started,
            std::chrono::seconds(30));
  for (int fd : {query[0], query[1], reply[0], reply[1]}) close(fd);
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

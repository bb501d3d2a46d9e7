// Input meant to break the screen or the program: list files full of
// control bytes, huge lines and many lines, bytes that are no UTF-8 typed
// at the keyboard, and a terminal shrunk to almost nothing.  The screen
// shows glyphs only, the layout holds, the run ends normally with the
// terminal given back, and the list file is written back by its rules.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

// The only escapes in a capture are the colours tmux itself puts there:
// anything else would be a sequence that reached the terminal.
bool OnlyColourEscapes(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    for (size_t at = row.find('\x1b'); at != std::string::npos;
         at = row.find('\x1b', at + 1)) {
      size_t end = row.find_first_not_of("0123456789;:", at + 2);
      if (row.compare(at, 2, "\x1b[") != 0 || end == std::string::npos ||
          row[end] != 'm')
        return false;
    }
  }
  return true;
}

// No C0 or C1 control character and no DEL on the screen, as UTF-8.
bool NoControlCharacters(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      unsigned char c = row[i];
      if (c < 32 || c == 127) return false;
      if (c == 0xC2 && i + 1 < row.size() &&
          static_cast<unsigned char>(row[i + 1]) < 0xA0)
        return false;
    }
  }
  return true;
}

// The first eight characters of the row (columns 1 to 8), trailing
// blanks cut.
std::string ListLineShown(const std::string& row) {
  size_t end = 0;
  for (int characters = 0; characters < 8 && end < row.size(); ++characters) {
    ++end;
    while (end < row.size() &&
           (static_cast<unsigned char>(row[end]) & 0xC0) == 0x80)
      ++end;
  }
  std::string line = row.substr(0, end);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Every character shown that is not a blank, with its colours, row by
// row: what the screen looks like, whatever way the terminal layer took
// to draw it (blanks are written or cleared as it sees fit).
std::vector<std::string> VisibleCells(const std::vector<std::string>& rows) {
  // tmux carries the colours from one row to the next.
  std::vector<std::string> cells;
  std::string fg = "39", bg = "49";
  for (const std::string& row : rows) {
    std::string shown;
    for (size_t i = 0; i < row.size();) {
      if (row.compare(i, 2, "\x1b[") == 0) {
        size_t end = row.find('m', i);
        std::string param;
        for (size_t j = i + 2; j <= end; ++j) {
          if (j < end && row[j] != ';') {
            param += row[j];
            continue;
          }
          if (param.empty() || param == "0")
            fg = "39", bg = "49";
          else if (param[0] == '3' || param[0] == '9')
            fg = param;
          else if (param[0] == '4' || param[0] == '1')
            bg = param;
          param.clear();
        }
        i = end + 1;
        continue;
      }
      size_t next = i + 1;
      while (next < row.size() &&
             (static_cast<unsigned char>(row[next]) & 0xC0) == 0x80)
        ++next;
      if (row[i] != ' ')
        shown += row.substr(i, next - i) + "/" + fg + "/" + bg + " ";
      i = next;
    }
    cells.push_back(shown);
  }
  return cells;
}

// The editor's fixed parts are where they belong.
void ExpectEditorLayout(const TmuxRun& run) {
  std::vector<std::string> rows = Capture(run);
  ASSERT_EQ(rows.size(), 25u);
  bool legend = false;
  for (const std::string& row : rows)
    legend |= row.find(ScreenMark::EditorLegend) != std::string::npos;
  EXPECT_TRUE(legend);
  EXPECT_TRUE(OnlyColourEscapes(CaptureWithColours(run)));
  EXPECT_TRUE(NoControlCharacters(rows));
}

// From the editor to the closing screen: F10, a key at the pause,
// Enter at the plot area and N at the change question.
void FinishRun(const HostPane& pane) {
  SendKeys(pane.Run, {"F10"});
  ASSERT_TRUE(WaitForPause(pane.Run, 20000));
  SendKeys(pane.Run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(pane.Run));
  SendKeys(pane.Run, {"Enter"});
  ASSERT_TRUE(WaitForChangeQuestion(pane.Run));
  SendText(pane.Run, "N");
  SendKeys(pane.Run, {"Enter"});
  EXPECT_EQ(PaneStatus(pane, 10000), 0);
  ExpectTerminalGivenBack(pane);
}

struct ListCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Shown;  // rows 1.. as UTF-8 glyphs
  std::string Saved;
};

class HostileListFile : public ::testing::TestWithParam<ListCase> {};

TEST_P(HostileListFile, ShowsGlyphsAndIsWrittenBackByTheRules) {
  const ListCase& c = GetParam();
  HostPane pane = StartHostPane(
      MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"MYLIST", c.Bytes}}));
  RunProgramInPane(pane, "", "MYLIST");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run, 20000));
  WaitForQuiet(pane.Run, 200);
  ExpectEditorLayout(pane.Run);
  std::vector<std::string> rows = Capture(pane.Run);
  for (size_t i = 0; i < c.Shown.size(); ++i)
    EXPECT_EQ(ListLineShown(RowOf(rows, static_cast<int>(i) + 1)), c.Shown[i])
        << "row " << i + 1;
  FinishRun(pane);
  EXPECT_TRUE(FileBytes(pane.Drive / "MYLIST") == c.Saved)
      << FileBytes(pane.Drive / "MYLIST").substr(0, 200);
}

std::string ManyLines(int count) {
  std::string bytes;
  char name[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "N%06d\r\n", i);
    bytes += name;
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileListFile,
    ::testing::Values(ListCase{"EscapeSequences",
                               "\x1b[2J\x1b]0;pwned\x07X\r\n\x1b[31mRED\r\n",
                               {"←[2J←]0;", "←[31mRED"},
                               "\x1b[2J\x1b]0;\r\n\x1b[31mRED\r\n"},
                      ListCase{"BellAndNul",
                               std::string("A\x07"
                                           "B\0C\r\n",
                                           6),
                               {"A•BC"},
                               "A\x07"
                               "BC\r\n"},
                      ListCase{"ControlAndC1Bytes",
                               "\x01\n\x7f\x9b\xff\x1b\r\n",
                               {"☺◙⌂¢\u00a0←"},
                               "\x01\n\x7f\x9b\xff\x1b\r\n"},
                      ListCase{"EndOfDataByte",
                               "PLAN1\r\n\x1aHIDDEN\r\n",
                               {"PLAN1", ""},
                               "PLAN1\r\n"},
                      ListCase{"OneMegabyteLine",
                               std::string(1 << 20, 'X') + "\r\nPLAN2\r\n",
                               {"XXXXXXXX", "PLAN2"},
                               "XXXXXXXX\r\nPLAN2\r\n"},
                      ListCase{"HundredThousandLines",
                               ManyLines(100000),
                               {"N000000", "N000001"},
                               ManyLines(100000)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Bytes that are no UTF-8 never reach the screen as control characters,
// at the line input or in the editor, and the run goes on.
TEST(HostileKeys, InvalidUtf8IsHarmless) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  RunProgramInPane(pane, "");
  ASSERT_TRUE(WaitForIntro(pane.Run));
  SendKeys(pane.Run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(pane.Run));
  const std::string invalid = "\xff\xfe\xc3\x28\xe2\x82\xc0\x80\xed\xa0\x80";
  SendBytes(pane.Run, invalid);
  WaitForQuiet(pane.Run, 200);
  EXPECT_FALSE(PaneDead(pane.Run));
  EXPECT_TRUE(NoControlCharacters(Capture(pane.Run)));
  EXPECT_TRUE(OnlyColourEscapes(CaptureWithColours(pane.Run)));
  SendKeys(pane.Run, {"Escape"});  // erases the entry
  WaitForQuiet(pane.Run, 200);
  SendKeys(pane.Run, {"Enter"});
  ASSERT_TRUE(WaitForEditor(pane.Run));
  ASSERT_TRUE(WaitForText(pane.Run, "PLAN1"));
  SendBytes(pane.Run, invalid);
  WaitForQuiet(pane.Run, 200);
  EXPECT_FALSE(PaneDead(pane.Run));
  ExpectEditorLayout(pane.Run);
  FinishRun(pane);
  const std::string saved = FileBytes(pane.Drive / "QUE");
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
  for (size_t i = 0; i + 2 < saved.size(); ++i)
    EXPECT_GE(static_cast<unsigned char>(saved[i]), 32u) << i;
}

// Shrunk far below 80 x 25 and grown back, the terminal shows the whole
// screen again, colours included.
TEST(HostileTerminal, ResizedToAlmostNothingAndBackRepaintsInFull) {
  HostPane pane = StartHostPane(
      MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/PLAN2.DWG", ""}}));
  RunProgramInPane(pane, "");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  ASSERT_TRUE(WaitForText(pane.Run, "PLAN2"));
  SendKeys(pane.Run, {"Down"});
  WaitForQuiet(pane.Run, 300);
  const std::vector<std::string> before = Capture(pane.Run);
  const std::vector<std::string> beforeCells =
      VisibleCells(CaptureWithColours(pane.Run));
  ASSERT_NE(beforeCells[0].find("P/97/40"), std::string::npos)
      << beforeCells[0];
  const CursorInfo cursorBefore = Cursor(pane.Run);
  const std::string resize = "tmux -L " + pane.Run.Socket + " resize-window ";
  RunCommand(resize + "-x 20 -y 5");
  WaitForQuiet(pane.Run, 300);
  EXPECT_FALSE(PaneDead(pane.Run));
  RunCommand(resize + "-x 80 -y 25");
  WaitForQuiet(pane.Run, 300);
  EXPECT_EQ(Capture(pane.Run), before);
  EXPECT_EQ(VisibleCells(CaptureWithColours(pane.Run)), beforeCells);
  const CursorInfo cursorAfter = Cursor(pane.Run);
  EXPECT_EQ(cursorAfter.Row, cursorBefore.Row);
  EXPECT_EQ(cursorAfter.Column, cursorBefore.Column);
  // Still working: typing lands on the current line.
  SendText(pane.Run, "Q");
  ASSERT_TRUE(WaitForText(pane.Run, "QLAN2"));
  FinishRun(pane);
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1\r\nQLAN2\r\n");
}

}  // namespace

// The batch file and the plot-settings dialog as a user meets them: a
// whole run over the demo drive, through both forms of the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

// The glyph is a string, not a char, because a box-drawing character takes several bytes in UTF-8.
std::string Repeated(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// bars is the length of the rule on each side: 29 around the 13 cells of the status title gives 29
// + 13 + 29 and two corners, 73 cells.
std::string TitleBar(int bars, const std::string& title) {
  return "╒" + Repeated("═", bars) + title + Repeated("═", bars) + "╕";
}

// Rows count from 1, so row must be at least 1; a row beyond the capture reads as empty.
std::string Row(const TmuxRun& run, int row) {
  std::vector<std::string> screen = Capture(run);
  return row <= static_cast<int>(screen.size()) ? screen[row - 1] : "";
}

class OutputStages : public ::testing::Test {
 protected:
  void SetUp() override {
    Drive = MakeDemoCopy();
    RunOptions options;
    options.WorkingDir = Drive;
    Run = StartRun(options);
  }

  // The run is stopped before its folder is removed, and a failed removal is ignored rather than
  // thrown.
  void TearDown() override {
    StopRun(Run);
    std::error_code ignored;
    std::filesystem::remove_all(Drive, ignored);
  }

  // Intro, the folder question and the list editor, up to the pause over
  // the batch status screen.
  void ReachPause() {
    ASSERT_TRUE(WaitForIntro(Run));
    SendKeys(Run, {"Space"});
    ASSERT_TRUE(WaitForFolderQuestion(Run));
    SendKeys(Run, {"Enter"});
    ASSERT_TRUE(WaitForText(Run, "PLAN1"));
    // PLAN1 can show before the editor has finished drawing, so F10 waits for a still screen.
    WaitForQuiet(Run);
    SendKeys(Run, {"F10"});
    ASSERT_TRUE(WaitForStatusScreen(Run));
    ASSERT_TRUE(WaitForPause(Run));
    WaitForQuiet(Run);
  }

  // Empty text sends Enter alone, which takes the default shown in angle brackets.
  void Answer(const std::string& text) {
    if (!text.empty()) SendText(Run, text);
    SendKeys(Run, {"Enter"});
  }

  std::string Script() {
    return FileBytes(Drive / "ACAD" / "DWGS" / "RX-1.SCR");
  }

  std::filesystem::path Drive;
  TmuxRun Run;
};

TEST_F(OutputStages, BatchFileAndShortScript) {
  ReachPause();
  EXPECT_EQ(Row(Run, 1), TitleBar(29, " S T A T U S "));
  EXPECT_EQ(Row(Run, 3), "  Location = C:\\ACAD\\DWGS");
  EXPECT_EQ(Row(Run, 4), "  Extension = DWG");
  EXPECT_EQ(Row(Run, 5), "  Total Found =  3");
  EXPECT_EQ(Row(Run, 6), "  Type Any Key To Continue...");

  std::vector<std::string> batch =
      CrLfLines(FileBytes(Drive / "ACAD" / "DWGS" / "PRT.BAT"));
  ASSERT_EQ(batch.size(), 19u);
  EXPECT_EQ(batch[0], "CLS");
  EXPECT_EQ(batch[2].substr(0, 28), "ECHO \xB3 3 File(s) to complete");
  EXPECT_EQ(batch[2].size(), 80u);
  EXPECT_EQ(batch[5], "ACAD C:\\ACAD\\DWGS\\PLAN1 RX-1");
  EXPECT_EQ(batch[11], "ACAD C:\\ACAD\\DWGS\\PLAN2 RX-1");
  // The frame glyph is one byte here, so bytes count as columns: 28 up to the file name's end, 12
  // blanks, 2 for the right edge and 38 blanks make 80, the same length as batch[2].
  EXPECT_EQ(batch[15], "ECHO \xB3 Next File is SITE.DWG" +
                           std::string(12, ' ') + " \xB3" +
                           std::string(38, ' '));
  EXPECT_EQ(batch[18], "STOP2");

  SendKeys(Run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(Run));
  EXPECT_EQ(Row(Run, 1),
            TitleBar(17, " Script Generator for  AutoPRINT  HI-REZ 9 "));
  Answer("extents");
  ASSERT_TRUE(WaitForChangeQuestion(Run));
  WaitForQuiet(Run);
  EXPECT_EQ(Row(Run, 3),
            "  Print what Display , Limits or Extents <L>  extents");
  EXPECT_EQ(Row(Run, 4), "  Dots per Inch set to 5 = 240 by 216 Blk & Wh");
  EXPECT_EQ(Row(Run, 11), "  Scale is set to < .457=1 >");
  EXPECT_EQ(Row(Run, 13), "  Do you want to change anything? <Y>");
  // The prompt fills 37 columns and two blanks follow, so typing starts in column 40.
  CursorInfo cursor = Cursor(Run);
  EXPECT_EQ(cursor.Row, 13);
  EXPECT_EQ(cursor.Column, 40);
  EXPECT_TRUE(cursor.Visible);

  Answer("no");
  // The script is read only after the exit, when the program can write no more to it. With nothing
  // changed, the settings share one line.
  EXPECT_EQ(WaitForExit(Run), 0);
  EXPECT_EQ(Script(),
            "4\r\n\r\nE\r\nY N 5 N I 0.00,0.00 13.50,22.00 Y N .457=1\r\n"
            "  0\r\n");
  std::vector<std::string> closing = Capture(Run);
  ASSERT_GE(closing.size(), 3u);
  EXPECT_EQ(closing[2], "  Enter  RX1 PRT  to start processing.");
}

TEST_F(OutputStages, LongScriptWithRefusedAnswers) {
  ReachPause();
  SendKeys(Run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(Run));
  // A refused answer brings no new text to wait for, hence the wait for quiet. The typed word is
  // gone from row 3, and the empty row 4 shows that the dialog has not moved on.
  Answer("window");
  WaitForQuiet(Run);
  EXPECT_EQ(Row(Run, 3), "  Print what Display , Limits or Extents <L>");
  EXPECT_EQ(Row(Run, 4), "");
  Answer("d");
  ASSERT_TRUE(WaitForChangeQuestion(Run));
  Answer("");

  ASSERT_TRUE(WaitForSettingsPage(Run));
  WaitForQuiet(Run);
  EXPECT_EQ(Row(Run, 4), "   1  =   60 by 72   fastest");
  EXPECT_EQ(Row(Run, 8), "   5  =  240 by 216  best resolution");
  const std::string resolution =
      "   Enter the Resolution  1 - 5 < 5 = 240 by 216>";
  EXPECT_EQ(Row(Run, 10), resolution);
  // 6 lies just outside 1 - 5: the same prompt stands with its default, and row 11 stays empty
  // until a valid answer.
  Answer("6");
  WaitForQuiet(Run);
  EXPECT_EQ(Row(Run, 10), resolution);
  EXPECT_EQ(Row(Run, 11), "");
  Answer("2");
  ASSERT_TRUE(WaitForText(Run, "Write the plot to a file? <N>"));
  // The whole word is refused here, though the change question took "no"; the "y" below is
  // accepted.
  Answer("YES");
  WaitForQuiet(Run);
  EXPECT_EQ(Row(Run, 11), "   Write the plot to a file? <N>");
  // These answer rows 11 to 16 in turn; the empty one keeps the default 13.50,22.00, which the
  // script then holds after 1,1.
  for (const char* answer : {"y", "m", "1,1", "", "n", "y"}) Answer(answer);
  ASSERT_TRUE(WaitForText(Run, "Inches=Drawing Units or Fit ? <.457=1>"));
  WaitForQuiet(Run);
  EXPECT_EQ(Row(Run, 16), "   Remove hidden lines? <N>  y");
  Answer("F");

  EXPECT_EQ(WaitForExit(Run), 0);
  EXPECT_EQ(Script(),
            "4\r\n\r\nD\r\nY\r\nN\r\n2\r\nN\r\nM\r\n1,1\r\n13.50,22.00\r\n"
            "N\r\nY\r\nF\r\n \r\n0\r\n");
}

}  // namespace

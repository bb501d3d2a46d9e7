// Answers whose last character lands in column 80: the cursor waits
// after the column, so Enter moves one row and what follows the answer
// starts on the next row, not one lower.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

TmuxRun StartOnDemo(const ScratchFolder& drive) {
  RunOptions options;
  options.WorkingDir = drive.Path;
  ForgetOuterSettings();
  return StartRun(options);
}

// The folder question starts its answer in column 41: 40 characters
// reach column 80.
TEST(Column80Entry, RedoFromStartFollowsTheFolderAnswerDirectly) {
  ScratchFolder drive(MakeDemoCopy());
  TmuxRun run = StartOnDemo(drive);
  ASSERT_TRUE(WaitForIntro(run));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(run));
  const std::string answer = "C:\\ACAD\\DWGS,MORE" + std::string(23, 'X');
  ASSERT_EQ(answer.size(), 40u);
  SendText(run, answer);
  WaitForQuiet(run);
  CursorInfo waiting = Cursor(run);
  EXPECT_EQ(waiting.Row, 3);
  EXPECT_EQ(waiting.Column, 80);
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForText(run, "Redo from start"));
  WaitForQuiet(run);
  std::vector<std::string> screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 3),
            "  Enter Path to Search < C:\\ACAD\\DWGS > " + answer);
  EXPECT_EQ(RowOf(screen, 4), "");
  EXPECT_EQ(RowOf(screen, 5), "Redo from start");
  EXPECT_EQ(RowOf(screen, 6), " >");
  CursorInfo again = Cursor(run);
  EXPECT_EQ(again.Row, 6);
  EXPECT_EQ(again.Column, 4);
}

// The plot-area question starts its answer in column 47: 34 characters
// reach column 80, and the summary still begins on row 4.
TEST(Column80Entry, PlotAreaSummaryStartsOnRow4) {
  ScratchFolder drive(MakeDemoCopy());
  TmuxRun run = StartOnDemo(drive);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "PLAN1"));
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForStatusScreen(run));
  WaitForQuiet(run);
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(run));
  // A quoted item: its first letter is the plot area.
  const std::string answer = "\"L" + std::string(31, 'x') + "\"";
  ASSERT_EQ(answer.size(), 34u);
  SendText(run, answer);
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForChangeQuestion(run));
  WaitForQuiet(run);
  std::vector<std::string> screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 3),
            "  Print what Display , Limits or Extents <L>  " + answer);
  EXPECT_EQ(RowOf(screen, 4), "  Dots per Inch set to 5 = 240 by 216 Blk & Wh");
  EXPECT_EQ(RowOf(screen, 11), "  Scale is set to < .457=1 >");
  EXPECT_EQ(RowOf(screen, 12), "");
  EXPECT_EQ(RowOf(screen, 13), "  Do you want to change anything? <Y>");
  SendText(run, "n");
  SendKeys(run, {"Enter"});
  EXPECT_EQ(WaitForExit(run), 0);
  EXPECT_EQ(FileBytes(drive.Path / "ACAD" / "DWGS" / "RX-1.SCR"),
            "4\r\n\r\nL\r\nY N 5 N I 0.00,0.00 13.50,22.00 Y N .457=1\r\n"
            "  0\r\n");
}

}  // namespace

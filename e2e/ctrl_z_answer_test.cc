// Ctrl+Z typed into a plot-settings answer: a DOS reader stops at byte
// 26, so the answer must never carry it into the script.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

TEST(CtrlZAnswer, IsRefusedAndTheScriptHoldsTheRestOfTheAnswer) {
  ScratchFolder drive(MakeDemoCopy());
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "F10  SAVE AND EXIT"));
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForText(run, "Type Any Key To Continue..."));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForText(run, "Print what Display , Limits or Extents <L>"));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForText(run, "Do you want to change anything? <Y>"));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForText(run, "Available Dots per Inch are"));
  for (int i = 0; i < 3; ++i) SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForText(run, "Plot origin in Inches <0.00,0.00>"));
  SendText(run, "1.5");
  SendKeys(run, {"C-z"});
  SendText(run, ",2");
  WaitForQuiet(run);
  EXPECT_EQ(RowOf(Capture(run), 13),
            "   Plot origin in Inches <0.00,0.00>  1.5,2");
  SendKeys(run, {"Enter"});
  for (int i = 0; i < 4; ++i) SendKeys(run, {"Enter"});

  ASSERT_EQ(WaitForExit(run), 0);
  EXPECT_EQ(FileBytes(drive.Path / "ACAD" / "DWGS" / "RX-1.SCR"),
            "4\r\n\r\nL\r\nY\r\nN\r\n5\r\nN\r\nI\r\n1.5,2\r\n13.50,22.00\r\n"
            "Y\r\nN\r\n.457=1\r\n \r\n0\r\n");
}

}  // namespace

// Ctrl+Z typed into a plot-settings answer: a DOS reader stops at byte
// 26, so the answer must never carry it into the script.
#include <gtest/gtest.h>

#include <string>

#include "e2e/plot_steps.h"
#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

TEST(CtrlZAnswer, IsRefusedAndTheScriptHoldsTheRestOfTheAnswer) {
  ScratchFolder drive(MakeDemoCopy());
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(ReachChangeQuestion(run));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForSettingsPage(run));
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

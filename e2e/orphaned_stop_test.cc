// SIGTSTP where no job control can stop the program: the harness starts
// it under the tmux session's own shell, whose process group is orphaned,
// so the kernel discards the stop.  The program must not run on in the
// cooked mode it set for the stop.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace {

TEST(OrphanedStop, RawModeAndTheScreenComeBackAtOnce) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(WaitForIntro(run));
  WaitForQuiet(run);
  const int pid = PanePid(run);
  const std::string raw = PaneSttyState(run);
  const std::vector<std::string> screen = Capture(run);
  const CursorInfo cursor = Cursor(run);

  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  WaitForQuiet(run);
  std::string after;
  for (int i = 0; i < 50 && (after = PaneSttyState(run)) != raw; ++i)
    RunCommand("sleep 0.05");
  EXPECT_EQ(after, raw);
  EXPECT_NE(ProcessState(pid), 'T');
  EXPECT_EQ(Capture(run), screen);
  const CursorInfo repainted = Cursor(run);
  EXPECT_EQ(repainted.Row, cursor.Row);
  EXPECT_EQ(repainted.Column, cursor.Column);
  EXPECT_EQ(repainted.Visible, cursor.Visible);

  // One key without Enter goes on: the keyboard is raw again.
  SendKeys(run, {"x"});
  EXPECT_TRUE(WaitForFolderQuestion(run));
  EXPECT_EQ(PaneSttyState(run), raw);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(run), 143);
}

}  // namespace

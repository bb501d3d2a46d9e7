// A run started in a folder inside drive C:'s folder: that folder is
// C:'s current DOS folder, so a relative answer and ".." go where DOS
// would take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

TEST(CurrentDosFolder, DotDotClimbsFromTheCurrentFolderToTheDrivesRoot) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""},
                                      {"DRAWINGS/PLAN9.DWG", ""},
                                      {"DRAWINGS/SITE.DWG", ""}});
  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive.Path / "ACAD";
  options.Env = {{"RUNPLOT_DRIVE_C", drive.Path.string()}};
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(AnswerFolderQuestion(run, "..\\DRAWINGS"));
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  std::vector<std::string> screen = Capture(run);
  bool listed = false;
  for (const std::string& row : screen)
    listed |= row.find("PLAN9") != std::string::npos;
  EXPECT_TRUE(listed);
  // The list file lies in the current directory, C:\ACAD.
  EXPECT_EQ(FileBytes(drive.Path / "ACAD" / "QUE"), "PLAN9   \r\nSITE    \r\n");
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForStatusScreen(run));
  WaitForQuiet(run);
  screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 5), "  Total Found =  2");
  std::string batch = FileBytes(drive.Path / "ACAD" / "DWGS" / "PRT.BAT");
  // The folder goes into the batch file as it was answered.
  EXPECT_NE(batch.find("ACAD ..\\DRAWINGS\\PLAN9 RX-1\r\n"), std::string::npos);
}

// ".." never leaves the drive: from C:\ACAD three levels up is C:\.
TEST(CurrentDosFolder, DotDotStopsAtTheDrivesRoot) {
  ScratchFolder drive =
      ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"ROOT.DWG", ""}});
  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive.Path / "ACAD";
  options.Env = {{"RUNPLOT_DRIVE_C", (drive.Path / ".").string()}};
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(AnswerFolderQuestion(run, "..\\..\\.."));
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  EXPECT_EQ(FileBytes(drive.Path / "ACAD" / "QUE"), "ROOT    \r\n");
  SendKeys(run, {"Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
}

}  // namespace

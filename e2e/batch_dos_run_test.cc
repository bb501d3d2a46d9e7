// The PRT.BAT of a real run, run by a DOS command interpreter (DOSBox,
// headless): what the CAD program receives for drawings whose names hold
// "%".  Skipped where DOSBox is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/dosbox_steps.h"
#include "e2e/plot_steps.h"
#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

TEST(BatchDosRun, CadProgramReceivesNamesWithPercentSigns) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  ScratchFolder drive = ScratchDrive(
      {{"ACAD/DWGS/50%A.DWG", "a"}, {"ACAD/DWGS/X%PATH%.DWG", "b"}});
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(ReachChangeQuestion(run));
  SendText(run, "N");
  SendKeys(run, {"Enter"});
  ASSERT_EQ(WaitForExit(run), 0);

  ASSERT_EQ(RunBatchInDosbox(drive.Path), 0);
  // DOS hands the CAD program the names as they are: "%PATH%" is not
  // the interpreter's PATH, and the "%" of "50%A" is not dropped.
  EXPECT_EQ(FileBytes(drive.Path / "ARGS.TXT"),
            " C:\\ACAD\\DWGS\\50%A RX-1\r\n"
            " C:\\ACAD\\DWGS\\X%PATH% RX-1\r\n");
}

}  // namespace

// A write past the file-size limit (ulimit -f) is a write the disk cannot
// hold: the run ends with "Disk full" and the batch file it began is
// left empty (never cut short, never the earlier one), rather than the
// process being killed by SIGXFSZ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace {

const std::string OldBatch = "old batch\r\n";

TEST(FileSizeLimit, BatchFilePastTheLimitIsDiskFullAndLeftEmpty) {
  // Six drawings make a batch file of about 1700 bytes; the listing and
  // the list file stay below the 1024 bytes that two of sh's 512-byte
  // blocks allow.
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""},
                                           {"ACAD/DWGS/PLAN2.DWG", ""},
                                           {"ACAD/DWGS/PLAN3.DWG", ""},
                                           {"ACAD/DWGS/PLAN4.DWG", ""},
                                           {"ACAD/DWGS/PLAN5.DWG", ""},
                                           {"ACAD/DWGS/PLAN6.DWG", ""},
                                           {"ACAD/DWGS/PRT.BAT", OldBatch}}));
  RunProgramInPane(pane, "", "", "ulimit -f 2;");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  SendKeys(pane.Run, {"F10"});
  ASSERT_TRUE(WaitForErrorReport(pane.Run));
  EXPECT_TRUE(ShowsReport(pane.Run, "Disk full"));
  DismissErrorReport(pane.Run);

  EXPECT_EQ(PaneStatus(pane), 61);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(FileBytes(pane.Drive / "ACAD/DWGS/PRT.BAT"), "");
  EXPECT_EQ(
      FilesBelow(pane.Drive),
      (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG", "ACAD/DWGS/PLAN2.DWG",
                                "ACAD/DWGS/PLAN3.DWG", "ACAD/DWGS/PLAN4.DWG",
                                "ACAD/DWGS/PLAN5.DWG", "ACAD/DWGS/PLAN6.DWG",
                                "ACAD/DWGS/PRT.BAT", "QUE"}));
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"),
            "PLAN1\r\nPLAN2\r\nPLAN3\r\nPLAN4\r\nPLAN5\r\nPLAN6\r\n");
}

}  // namespace

// The program started with standard input, output or error closed: the
// descriptor reads or writes nothing, and no file or pipe the program
// opens later is taken for the keyboard or the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace {

// Input closed: it reads as an input already used up, so the first key
// wait ends the run with error 62 instead of waiting for good.
TEST(ClosedDescriptors, ClosedInputEndsWithInputPastEndOfFile) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  RunProgramInPane(pane, "", "<&-");
  EXPECT_EQ(PaneStatus(pane), 62);
  ExpectTerminalGivenBack(pane);
  EXPECT_TRUE(ShowsReport(pane.Run, "Input past end of file"));
  EXPECT_EQ(FilesBelow(pane.Drive),
            (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG"}));
}

// Output closed: the screen goes nowhere, as to a pipe, and the files of
// a whole scripted run are those of any other run.
TEST(ClosedDescriptors, ClosedOutputRunsAsIntoAPipe) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  RunProgramInPane(pane, "", ">&-", "printf ' \\r\\033[21~ \\rN\\r' |");
  EXPECT_EQ(PaneStatus(pane), 0);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(
      FilesBelow(pane.Drive),
      (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG", "ACAD/DWGS/PRT.BAT",
                                "ACAD/DWGS/RX-1.SCR", "QUE"}));
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1\r\n");
  const std::string batch = FileBytes(pane.Drive / "ACAD/DWGS/PRT.BAT");
  EXPECT_EQ(batch.rfind("CLS\r\n", 0), 0u) << batch;
  EXPECT_NE(batch.find("ACAD C:\\ACAD\\DWGS\\PLAN1 RX-1\r\nSTOP2\r\n"),
            std::string::npos)
      << batch;
  const std::string script = FileBytes(pane.Drive / "ACAD/DWGS/RX-1.SCR");
  EXPECT_EQ(script.find('\x1b'), std::string::npos) << script;
}

// Error output closed: the run is an ordinary terminal run.
TEST(ClosedDescriptors, ClosedErrorOutputRunsNormally) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  RunProgramInPane(pane, "", "2>&-");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  EXPECT_TRUE(WaitForText(pane.Run, "PLAN1"));
  SendKeys(pane.Run, {"Escape"});
  EXPECT_EQ(PaneStatus(pane), 0);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1   \r\n");
}

}  // namespace

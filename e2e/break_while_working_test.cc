// Ctrl+C while a stage works without asking: the search (a folder that
// never answers, or answers slowly), the list's save.  The run ends as
// at a question: *Break*, its report and key, death by SIGINT, the
// terminal given back, and no file of the run changed or left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const std::string OldList = "OLDPLAN\r\n";

// The shim's settings as the words of an env command.
std::string FaultEnvironment(const std::map<std::string, std::string>& fault) {
  std::string words = "LD_PRELOAD=" + ShellQuote(RUNPLOT_FAULT_SHIM);
  for (const auto& [name, value] : fault) words += " " + name + "=" + value;
  return words;
}

// Ctrl+C ends the run as *Break* does at a question.
void ExpectBreakEnd(const HostPane& pane) {
  ASSERT_TRUE(WaitForText(pane.Run, "*Break*", 10000));
  DismissErrorReport(pane.Run);
  EXPECT_EQ(PaneStatus(pane, 10000), 130);
  EXPECT_EQ(NoteLine(pane, "wait"), std::to_string(SIGINT));
  ExpectTerminalGivenBack(pane);
  // *Break* has no line of its own on standard error.
  for (const std::string& row : Capture(pane.Run))
    EXPECT_EQ(row.find("runplot: "), std::string::npos) << row;
}

TEST(BreakWhileWorking, CtrlCEndsASearchWhoseExaminationNeverReturns) {
  for (const char* mode : {"serial", "parallel"}) {
    SCOPED_TRACE(mode);
    HostPane pane = StartHostPane(MakeDrive({}));
    std::map<std::string, std::string> files =
        DrawingFiles(pane.Drive, 40, OldList);
    RunProgramInPane(pane,
                     FaultEnvironment({{"RUNPLOT_HANG_STAT", "D0000030.DWG"},
                                       {"RUNPLOT_EXAMINE", mode}}),
                     "", WaitStatusRecorder(pane));
    ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
    ASSERT_TRUE(WaitForText(pane.Run, "Searching......"));
    // Long enough for the examination to have hung.
    RunCommand("sleep 0.3");
    SendKeys(pane.Run, {"C-c"});
    ExpectBreakEnd(pane);
    ExpectFiles(pane.Drive, files);
  }
}

// 300 entries of 10 ms each: a Ctrl+C typed with the answer, while the
// search has only begun, is seen however the examination goes, and so is
// one typed later, after keys that are no Ctrl+C.
TEST(BreakWhileWorking, CtrlCTypedDuringASlowSearchIsNotLost) {
  for (const char* mode : {"serial", "parallel"}) {
    for (bool withAnswer : {true, false}) {
      SCOPED_TRACE(std::string(mode) +
                   (withAnswer ? ", with the answer" : ", after other keys"));
      HostPane pane = StartHostPane(MakeDrive({}));
      std::map<std::string, std::string> files =
          DrawingFiles(pane.Drive, 300, OldList);
      RunProgramInPane(pane,
                       FaultEnvironment({{"RUNPLOT_SLOW_STAT", "10000"},
                                         {"RUNPLOT_EXAMINE", mode}}),
                       "", WaitStatusRecorder(pane));
      ASSERT_TRUE(WaitForIntro(pane.Run));
      SendKeys(pane.Run, {"Space"});
      ASSERT_TRUE(WaitForFolderQuestion(pane.Run));
      if (withAnswer) {
        SendKeys(pane.Run, {"Enter", "C-c"});
      } else {
        SendKeys(pane.Run, {"Enter"});
        ASSERT_TRUE(WaitForText(pane.Run, "Searching......"));
        SendKeys(pane.Run, {"Down", "x", "C-c"});
      }
      ExpectBreakEnd(pane);
      ExpectFiles(pane.Drive, files);
    }
  }
}

// The list's save reads the lines the editor did not hold from the old
// file, slowly here: Ctrl+C then leaves the file as it was, changed
// first line and all.
TEST(BreakWhileWorking, CtrlCDuringTheListsSaveLeavesTheListAsItWas) {
  std::string list;
  for (int n = 0; n < 3000; ++n) list += "PLAN" + std::to_string(n) + "\r\n";
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}}));
  WriteBytes(pane.Drive / "LIST.TXT", list);
  RunProgramInPane(pane,
                   FaultEnvironment({{"RUNPLOT_FAULT_FILE", "LIST.TXT"},
                                     {"RUNPLOT_SLOW_READ", "20,512"}}),
                   "LIST.TXT", WaitStatusRecorder(pane));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run, 15000));
  SendText(pane.Run, "X");
  SendKeys(pane.Run, {"F10"});
  RunCommand("sleep 0.3");
  SendKeys(pane.Run, {"C-c"});
  ExpectBreakEnd(pane);
  EXPECT_EQ(FileBytes(pane.Drive / "LIST.TXT"), list);
  EXPECT_EQ(
      FilesBelow(pane.Drive),
      (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG", "LIST.TXT", "QUE"}));
}

// The batch file reads the list slowly here: Ctrl+C while it is written
// ends the run, and the batch file it had begun is left empty, as after
// any failure of that stage.
TEST(BreakWhileWorking, CtrlCWhileTheBatchFileIsWrittenLeavesItEmpty) {
  HostPane pane = StartHostPane(MakeDrive({}));
  DrawingFiles(pane.Drive, 400, OldList);
  WriteBytes(pane.Drive / "ACAD/DWGS/PRT.BAT", "CLS\r\nREM before\r\n");
  RunProgramInPane(pane,
                   FaultEnvironment({{"RUNPLOT_FAULT_FILE", "QUE"},
                                     {"RUNPLOT_SLOW_READ", "50,256"}}),
                   "", WaitStatusRecorder(pane));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run, 15000));
  SendKeys(pane.Run, {"F10"});
  ASSERT_TRUE(WaitForStatusScreen(pane.Run, 15000));
  SendKeys(pane.Run, {"C-c"});
  ExpectBreakEnd(pane);
  EXPECT_EQ(FileBytes(pane.Drive / "ACAD/DWGS/PRT.BAT"), "");
}

}  // namespace

// Failing file operations seen as a user sees them: the error report
// with its message, the exit status, and the files the run leaves.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace fs = std::filesystem;

namespace {

// The report row, "" when the screen shows none for the message.
std::string ReportRow(const TmuxRun& run, const std::string& message) {
  for (const std::string& row : Capture(run))
    if (row.rfind(message + " in module RUNPLOT  at address ", 0) == 0)
      return row;
  return "";
}

bool LooksLikeReport(const std::string& row) {
  return std::regex_match(row,
                          std::regex(".* at address [0-9A-F]{4}:[0-9A-F]{4}"));
}

// A device is no file to write a batch file into (a full disk is the
// tmpfs test of fault_test.cc).
TEST(FileErrors, DeviceAsBatchFileIsRefusedAndKeepsTheListFile) {
  ScratchFolder scratch = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  const fs::path& drive = scratch.Path;
  fs::create_symlink("/dev/full", drive / "ACAD/DWGS/PRT.BAT");
  TmuxRun run = StartOnDrive(drive);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForErrorReport(run));
  std::string row = ReportRow(run, "Path/File access error");
  EXPECT_TRUE(LooksLikeReport(row)) << row;
  SendKeys(run, {"Space"});
  EXPECT_EQ(WaitForExit(run), 75);
  EXPECT_EQ(FileBytes(drive / "QUE"), "PLAN1\r\n");
  EXPECT_TRUE(fs::is_symlink(drive / "ACAD/DWGS/PRT.BAT"));
  StopRun(run);
}

TEST(FileErrors, ReadOnlyScriptStaysAndEarlierBatchFileIsWhole) {
  ScratchFolder scratch = ScratchDrive(
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/RX-1.SCR", "old script\r\n"}});
  const fs::path& drive = scratch.Path;
  chmod((drive / "ACAD/DWGS/RX-1.SCR").c_str(), 0444);
  TmuxRun run = StartOnDrive(drive);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForPause(run));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForErrorReport(run));
  std::string row = ReportRow(run, "Path/File access error");
  EXPECT_TRUE(LooksLikeReport(row)) << row;
  SendKeys(run, {"Space"});
  EXPECT_EQ(WaitForExit(run), 75);
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/RX-1.SCR"), "old script\r\n");
  std::string batch = FileBytes(drive / "ACAD/DWGS/PRT.BAT");
  EXPECT_EQ(batch.rfind("CLS\r\n", 0), 0u);
  EXPECT_NE(batch.find("ACAD C:\\ACAD\\DWGS\\PLAN1 RX-1\r\nSTOP2\r\n"),
            std::string::npos);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(drive / "ACAD/DWGS"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"PLAN1.DWG", "PRT.BAT", "RX-1.SCR"}));
  StopRun(run);
}

TEST(FileErrors, BreakInALineReadEndsWithStatus130) {
  ScratchFolder scratch = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  const fs::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive);
  ASSERT_TRUE(WaitForIntro(run));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(run));
  SendText(run, "abc");
  SendKeys(run, {"C-c"});
  ASSERT_TRUE(WaitForErrorReport(run));
  bool shown = false;
  for (const std::string& row : Capture(run))
    shown |= row.find("abc*Break*") != std::string::npos;
  EXPECT_TRUE(shown);
  SendKeys(run, {"Space"});
  EXPECT_EQ(WaitForExit(run), 130);
  EXPECT_FALSE(fs::exists(drive / "QUE"));
  StopRun(run);
}

// With standard input and output redirected nobody can answer "Hit any
// key": the report goes to standard error as well and the run ends.
TEST(FileErrors, RedirectedRunReportsOnStandardErrorWithoutWaiting) {
  ScratchFolder scratch = ScratchDrive({});
  const fs::path& drive = scratch.Path;
  ForgetOuterSettings();
  std::string command = "cd " + ShellQuote(drive.string()) + " && TERM=xterm " +
                        ShellQuote(RUNPLOT_BINARY) +
                        " </dev/null >out.txt 2>err.txt; echo $? >status.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(FileBytes(drive / "status.txt"), "62\n");
  std::string err = FileBytes(drive / "err.txt");
  EXPECT_EQ(
      err.rfind("Input past end of file in module RUNPLOT  at address ", 0), 0u)
      << err;
  EXPECT_EQ(FileBytes(drive / "out.txt").find("Hit any key"),
            std::string::npos);
}

}  // namespace

// The command shell as the drawing search uses it, through the real
// program: folder answers that a host shell would act on, and a COMSPEC
// program that stands in for COMMAND.COM.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

std::vector<std::string> DriveEntries(const std::filesystem::path& drive) {
  std::vector<std::string> entries;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(drive)) {
    entries.push_back(entry.path().lexically_relative(drive).string());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The report flushes keys typed during its short pause, so the key that
// ends it goes in only once the screen has stood still past that pause.
std::optional<int> EndReport(const TmuxRun& run) {
  WaitForQuiet(run, 500);
  SendKeys(run, {"Space"});
  return WaitForExit(run);
}

const char PlanBytes[] = "drawing bytes that must stay";

// A command tail naming a missing list file stops the run with an error
// report right after the search, so each run ends quickly and the files
// the search left can be read.
TEST(ShellRun, HostileFolderAnswersRunNothing) {
  const char* answers[] = {
      "X >C:\\ACAD\\DWGS\\PLAN1.DWG |",
      "C:\\ACAD\\DWGS; touch PWNED",
      "C:\\ACAD\\DWGS | touch PWNED",
      "C:\\ACAD\\DWGS && touch PWNED",
      "$(touch PWNED)",
      "`touch PWNED`",
      "C:\\ACAD\\DWGS > PWNED",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    ScratchFolder scratch = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", PlanBytes}});
    const std::filesystem::path& drive = scratch.Path;
    std::vector<std::string> expected = DriveEntries(drive);
    expected.push_back("QUE");
    std::sort(expected.begin(), expected.end());

    TmuxRun run = StartOnDrive(drive, {"NOLIST"});
    ASSERT_TRUE(AnswerFolderQuestion(run, answer));
    ASSERT_TRUE(WaitForErrorReport(run));
    EXPECT_EQ(EndReport(run), 53);

    EXPECT_EQ(DriveEntries(drive), expected);
    EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/PLAN1.DWG"), PlanBytes);
    EXPECT_EQ(FileBytes(drive / "QUE"), "");
    StopRun(run);
  }
}

TEST(ShellRun, ComspecProgramRunsOnTheTerminalAndRawModeReturns) {
  ScratchFolder scratch = ScratchDrive({});
  const std::filesystem::path& drive = scratch.Path;
  std::filesystem::path shell = drive / "fake-shell";
  WriteBytes(shell,
             "#!/bin/sh\n"
             "printf '%s\\n' \"$#\" \"$@\" > ARGS\n"
             "stty -a > STTY\n"
             "printf '\\033[2J\\033[HCHILD WAS HERE\\n'\n"
             "printf 'FAKE     DWG         1 12-22-26   3:15p\\r\\n' > TMP\n"
             "exit 4\n");
  chmod(shell.c_str(), 0755);

  TmuxRun run = StartOnDrive(drive, {"NOLIST"}, {{"COMSPEC", shell.string()}});
  ASSERT_TRUE(AnswerFolderQuestion(run, "C:\\ACAD"));
  ASSERT_TRUE(WaitForErrorReport(run));
  std::vector<std::string> screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 4), "  Search C:\\ACAD for .DWG Files");
  EXPECT_EQ(RowOf(screen, 6), "  Searching...... Sorting...... Writing......");
  for (const std::string& row : screen) {
    EXPECT_EQ(row.find("CHILD"), std::string::npos) << "not repainted";
  }
  // One key without Enter ends the report: raw mode is back.
  EXPECT_EQ(EndReport(run), 53);

  EXPECT_EQ(FileBytes(drive / "ARGS"),
            "2\n/C\nDIR C:\\ACAD\\*.DWG | SORT > tmp.\n");
  EXPECT_EQ(FileBytes(drive / "QUE"), "FAKE    \r\n");
  // The program ran on the terminal in its normal mode.
  std::string stty = FileBytes(drive / "STTY");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  StopRun(run);
}

TEST(ShellRun, ComspecThatCannotStartEndsWithError5) {
  ScratchFolder scratch = ScratchDrive({});
  const std::filesystem::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive, {}, {{"COMSPEC", "/nonexistent/command"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "Illegal function call"));
  EXPECT_EQ(EndReport(run), 5);
  EXPECT_FALSE(std::filesystem::exists(drive / "QUE"));
  StopRun(run);
}

}  // namespace

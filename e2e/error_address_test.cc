// The address in the run-time error report names the stage's statement
// that failed: the same statement shows the same address whatever went
// wrong, two statements show two addresses.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

// The address of the report of the message once the run shows it, ""
// when it shows none.
std::string ReportedAddress(const TmuxRun& run, const std::string& message) {
  if (!WaitForErrorReport(run)) return "";
  const std::regex report(message +
                          " in module RUNPLOT  at address "
                          "([0-9A-F]{4}:[0-9A-F]{4})");
  for (const std::string& row : Capture(run)) {
    std::smatch match;
    if (std::regex_match(row, match, report)) return match[1];
  }
  return "";
}

// The list editor opens the file named on the command line.
std::string EditListAddress(const std::string& tail, const std::string& message,
                            int status) {
  ScratchFolder drive =
      ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"JOBS/KEEP", "x"}});
  TmuxRun run = StartOnDrive(drive.Path, {tail});
  if (!AnswerFolderQuestion(run, "")) return "";
  std::string address = ReportedAddress(run, message);
  DismissErrorReport(run);
  EXPECT_EQ(WaitForExit(run), status) << tail;
  return address;
}

TEST(ErrorAddress, OneStatementOneAddressTwoStatementsTwo) {
  std::string missing = EditListAddress("MISSING.TXT", "File not found", 53);
  std::string folder = EditListAddress("JOBS", "Path/File access error", 75);
  std::string noPath = EditListAddress("NOWHERE\\X.TXT", "Path not found", 76);
  ASSERT_FALSE(missing.empty());
  EXPECT_EQ(folder, missing);
  EXPECT_EQ(noPath, missing);

  // The batch file's open in a folder that does not exist.
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  TmuxRun run =
      StartOnDrive(drive.Path, {}, {{"DRAWINGS", "C:\\ACAD\\NOWHERE"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, "C:\\ACAD\\DWGS"));
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  std::string batch = ReportedAddress(run, "Path not found");
  ASSERT_FALSE(batch.empty());
  EXPECT_NE(batch, missing);
  EXPECT_NE(batch, noPath);
  DismissErrorReport(run);
  EXPECT_EQ(WaitForExit(run), 76);
}

}  // namespace

// The unfinished temporary file of a run killed outright (SIGKILL, a
// power cut) is removed by the next run that replaces a file in that
// folder, but never while the run that writes it is alive.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

namespace fs = std::filesystem;

namespace {

// RX-1.SCR of the plot area L and no change.
const std::string ShortScript =
    "4\r\n\r\nL\r\nY N 5 N I 0.00,0.00 13.50,22.00 Y N .457=1\r\n  0\r\n";

// The temporary files in the folder.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(".runplot-", 0) == 0) names.push_back(name);
  }
  return names;
}

// The script file stays open while the plot area is asked.
void ReachPlotArea(const HostPane& pane) {
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  SendKeys(pane.Run, {"F10"});
  ASSERT_TRUE(WaitForPause(pane.Run));
  SendKeys(pane.Run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(pane.Run));
}

TEST(Leftovers, NextRunRemovesTheTemporaryFileOfAKilledRun) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path dwgs = pane.Drive / "ACAD/DWGS";
  RunProgramInPane(pane, "");
  ReachPlotArea(pane);
  ASSERT_EQ(Temporaries(dwgs).size(), 1u);
  const std::string batch = FileBytes(dwgs / "PRT.BAT");
  ASSERT_EQ(kill(ProgramPid(pane), SIGKILL), 0);
  EXPECT_EQ(PaneStatus(pane), 128 + SIGKILL);
  ASSERT_EQ(Temporaries(dwgs).size(), 1u);
  EXPECT_FALSE(fs::exists(dwgs / "RX-1.SCR"));

  ScriptedOutcome next = RunScripted(pane.Drive, WholeRunKeys);
  EXPECT_EQ(next.Status, 0) << next.Report;
  EXPECT_EQ(Temporaries(dwgs), std::vector<std::string>{});
  EXPECT_EQ(Temporaries(pane.Drive), std::vector<std::string>{});
  EXPECT_EQ(FileBytes(dwgs / "PRT.BAT"), batch);
  EXPECT_EQ(FileBytes(dwgs / "RX-1.SCR"), ShortScript);
  EXPECT_EQ(
      FilesBelow(pane.Drive),
      (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG", "ACAD/DWGS/PRT.BAT",
                                "ACAD/DWGS/RX-1.SCR", "QUE"}));
}

// A run with another current folder but the same drawings folder meets
// the live run's hold there: it ends with 70 before the batch file, and
// the live run's temporary file and its end are untouched.
TEST(Leftovers, LiveRunsTemporaryFileStays) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path dwgs = pane.Drive / "ACAD/DWGS";
  RunProgramInPane(pane, "");
  ReachPlotArea(pane);
  const std::vector<std::string> live = Temporaries(dwgs);
  ASSERT_EQ(live.size(), 1u);
  const std::string batch = FileBytes(dwgs / "PRT.BAT");

  ScratchFolder elsewhere = ScratchDrive({});
  ScriptedOutcome second =
      RunScripted(elsewhere.Path, WholeRunKeys,
                  "RUNPLOT_DRIVE_D=" + ShellQuote(pane.Drive.string()) +
                      " DRAWINGS=" + ShellQuote("D:\\ACAD\\DWGS"));
  EXPECT_EQ(second.Status, 70) << second.Report;
  EXPECT_EQ(Temporaries(dwgs), live);
  EXPECT_EQ(FileBytes(dwgs / "PRT.BAT"), batch);
  EXPECT_EQ(FileBytes(elsewhere.Path / "QUE"), "PLAN1\r\n");

  SendKeys(pane.Run, {"Enter"});
  ASSERT_TRUE(WaitForChangeQuestion(pane.Run));
  SendText(pane.Run, "N");
  SendKeys(pane.Run, {"Enter"});
  EXPECT_EQ(PaneStatus(pane), 0);
  EXPECT_EQ(Temporaries(dwgs), std::vector<std::string>{});
  EXPECT_EQ(FileBytes(dwgs / "RX-1.SCR"), ShortScript);
}

std::string Preloaded(const std::string& settings) {
  return "LD_PRELOAD=" + ShellQuote(RUNPLOT_FAULT_SHIM) + " " + settings;
}

// The drive with a drawing and a leftover of a killed run in OUT, the
// folder that receives the batch file and the script.
fs::path LeftoverDrive(const ScratchFolder& drive) {
  WriteBytes(drive.Path / "ACAD/DWGS/PLAN1.DWG", "");
  const fs::path out = drive.Path / "OUT";
  WriteBytes(out / ".runplot-abcdef", "cut short");
  return out;
}

const std::string OutKeys = " C:\\ACAD\\DWGS\r\033[21~ \rN\r";

// A reading of the folder that fails, at whichever read it comes: when
// it is the look for leftovers, the run goes on with one line on
// standard error and the leftover goes with the next file written
// there; at any other read the run ends with its error as always, and
// never does the line come without the leftover having been missed.
TEST(Leftovers, AFailedLookForLeftoversLeavesThemAndTheRunGoesOn) {
  ScratchFolder drive(MakeScratchPath("runplot-drive"));
  const fs::path out = LeftoverDrive(drive);
  const std::string line = "runplot: leftovers of an earlier run stay in " +
                           out.string() + ": Input/output error\n";
  bool lookFailed = false;
  for (int read = 1; read <= 30 && !lookFailed; ++read) {
    SCOPED_TRACE("read " + std::to_string(read));
    fs::remove_all(out);
    LeftoverDrive(drive);
    ScriptedOutcome outcome =
        RunScripted(drive.Path, OutKeys,
                    Preloaded("DRAWINGS='C:\\OUT' RUNPLOT_FAULT_FOLDER=OUT "
                              "RUNPLOT_FAULT_ENTRY=" +
                              std::to_string(read)));
    if (outcome.Report == line) {
      lookFailed = true;
      EXPECT_EQ(outcome.Status, 0);
      EXPECT_EQ(FileBytes(out / "RX-1.SCR"), ShortScript);
      EXPECT_EQ(Temporaries(out), std::vector<std::string>{});
    } else if (outcome.Status == 0) {
      EXPECT_EQ(outcome.Report, "");
    } else {
      EXPECT_EQ(outcome.Status, 57) << outcome.Report;
    }
  }
  EXPECT_TRUE(lookFailed);
}

}  // namespace

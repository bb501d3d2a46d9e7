// Whole scripted runs with one system call made to fail by the call
// fault injector: an interrupted call is made again and the run ends as
// any other; a failing one ends the run with its error and leaves every
// earlier file whole, with no temporary file behind.  The injector's
// log shows each output synced before it is renamed into place.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

namespace {

ScratchFolder TwoDrawingDrive() {
  return ScratchDrive(
      {{"ACAD/DWGS/PLAN1.DWG", "x"}, {"ACAD/DWGS/ABCDEFGH.DWG", "x"}});
}

std::string Preloaded(const std::string& settings) {
  return "LD_PRELOAD=" + ShellQuote(RUNPLOT_FAULT_SHIM) + " " + settings;
}

std::map<std::string, std::string> FilesOf(const std::filesystem::path& drive) {
  std::map<std::string, std::string> files;
  for (const std::string& name : FilesBelow(drive))
    files[name] = FileBytes(drive / name);
  return files;
}

TEST(CallFault, AnInterruptedCallIsMadeAgain) {
  ScratchFolder reference = TwoDrawingDrive();
  ASSERT_EQ(RunScripted(reference.Path, WholeRunKeys).Status, 0);
  const std::map<std::string, std::string> expected = FilesOf(reference.Path);
  ASSERT_EQ(expected.size(), 5u);

  for (const char* fault :
       {"rename:EINTR:1", "rename:EINTR:2", "rename:EINTR:3", "fsync:EINTR:1",
        "fsync:EINTR:3", "unlink:EINTR:1", "flock:EINTR:1"}) {
    SCOPED_TRACE(fault);
    ScratchFolder drive = TwoDrawingDrive();
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys,
                    Preloaded(std::string("RUNPLOT_CALL_FAULT=") + fault));
    EXPECT_EQ(outcome.Status, 0) << outcome.Report;
    EXPECT_EQ(outcome.Report, "");
    EXPECT_EQ(FilesOf(drive.Path), expected);
  }
}

// Every rename into place is of a file synced before it, so that a
// crash never leaves the name on a file whose data is not yet written.
TEST(CallFault, EachOutputIsSyncedBeforeItsRename) {
  ScratchFolder drive = TwoDrawingDrive();
  ScratchFolder notes = ScratchDrive({});
  const std::filesystem::path log = notes.Path / "calls";
  ASSERT_EQ(
      RunScripted(drive.Path, WholeRunKeys,
                  Preloaded("RUNPLOT_CALL_LOG=" + ShellQuote(log.string())))
          .Status,
      0);
  std::istringstream lines(FileBytes(log));
  std::vector<std::string> synced, renamedTo;
  std::string call, from, to;
  while (lines >> call >> from) {
    std::string name = std::filesystem::path(from).filename().string();
    if (call == "fsync") {
      synced.push_back(name);
      continue;
    }
    ASSERT_EQ(call, "rename");
    lines >> to;
    EXPECT_NE(std::find(synced.begin(), synced.end(), name), synced.end())
        << from << " renamed to " << to << " unsynced";
    renamedTo.push_back(std::filesystem::path(to).filename().string());
  }
  EXPECT_EQ(renamedTo,
            (std::vector<std::string>{"QUE", "QUE", "PRT.BAT", "RX-1.SCR"}));
}

// A failing sync or rename of an output: error 57 or 61 and the
// temporary file gone; the old script stays whole, while PRT.BAT is left
// empty, as after any failure once the batch stage has begun writing.
TEST(CallFault, AFailedFinishLeavesNoCutShortFileAndNoTemporary) {
  struct Case {
    const char* Fault;
    int Status;
  };
  const Case cases[] = {{"rename:EIO:3", 57},
                        {"fsync:EIO:3", 57},
                        {"fsync:ENOSPC:4", 61},
                        {"rename:EIO:4", 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fault);
    ScratchFolder drive =
        ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"},
                      {"ACAD/DWGS/PRT.BAT", "old batch\r\n"},
                      {"ACAD/DWGS/RX-1.SCR", "old script\r\n"}});
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys,
                    Preloaded(std::string("RUNPLOT_CALL_FAULT=") + c.Fault));
    EXPECT_EQ(outcome.Status, c.Status) << outcome.Report;
    std::map<std::string, std::string> files = FilesOf(drive.Path);
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(name.find(".runplot-"), std::string::npos) << name;
    EXPECT_EQ(files.size(), 4u);
    if (c.Fault == std::string("rename:EIO:3") ||
        c.Fault == std::string("fsync:EIO:3"))
      EXPECT_EQ(files["ACAD/DWGS/PRT.BAT"], "");
    else
      EXPECT_EQ(files["ACAD/DWGS/RX-1.SCR"], "old script\r\n");
  }
}

// The disk fills as the search finishes the list file: 61, naming it,
// and nothing of the search is left behind, its listing included; the
// list file of an earlier run stays whole.
TEST(CallFault, AFullDiskAtTheListFileLeavesNoListing) {
  ScratchFolder drive = TwoDrawingDrive();
  WriteBytes(drive.Path / "QUE", "OLDPLAN\r\n");
  const std::map<std::string, std::string> before = FilesOf(drive.Path);
  ScriptedOutcome outcome = RunScripted(
      drive.Path, WholeRunKeys, Preloaded("RUNPLOT_CALL_FAULT=fsync:ENOSPC:1"));
  EXPECT_EQ(outcome.Status, 61) << outcome.Report;
  EXPECT_NE(outcome.Report.find("runplot: Disk full (61): C:\\QUE is "),
            std::string::npos)
      << outcome.Report;
  EXPECT_EQ(FilesOf(drive.Path), before);
}

}  // namespace

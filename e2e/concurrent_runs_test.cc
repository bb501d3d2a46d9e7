// Several scripted runs started at once in one current folder, each
// with a DRAWINGS folder of its own: every run either ends normally with
// its own files, byte for byte as when it runs alone, or ends with 70
// "Permission denied" and changes nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 4;
constexpr int Rounds = 6;
constexpr int DrawingsEach = 1000;

// Run k's drawings folder, below the drive as Dk, as DRAWINGS names it.
std::string FolderName(int k) { return "D" + std::to_string(k); }
std::string DrawingsSetting(int k) {
  return "DRAWINGS=" + ShellQuote("C:\\" + FolderName(k));
}

void MakeDrawings(const fs::path& drive, int k) {
  fs::create_directories(drive / FolderName(k));
  for (int i = 0; i < DrawingsEach; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%04d.DWG", 'A' + k, i);
    WriteBytes(drive / FolderName(k) / name, "");
  }
}

struct RunFiles {
  std::string List, Batch, Script;
};

// What run k leaves when it runs alone.
RunFiles AloneRunFiles(int k) {
  ScratchFolder drive = ScratchDrive({});
  MakeDrawings(drive.Path, k);
  ScriptedOutcome alone =
      RunScripted(drive.Path, WholeRunKeys, DrawingsSetting(k));
  EXPECT_EQ(alone.Status, 0) << alone.Report;
  fs::path folder = drive.Path / FolderName(k);
  return {FileBytes(drive.Path / "QUE"), FileBytes(folder / "PRT.BAT"),
          FileBytes(folder / "RX-1.SCR")};
}

TEST(ConcurrentRuns, EachRunEndsWithItsOwnFilesOrWith70) {
  std::vector<RunFiles> alone;
  for (int k = 0; k < Runs; ++k) alone.push_back(AloneRunFiles(k));
  ASSERT_NE(alone[0].Batch.find("ACAD C:\\D0\\A0999 RX-1\r\n"),
            std::string::npos);

  ScratchFolder drive = ScratchDrive({});
  for (int k = 0; k < Runs; ++k) MakeDrawings(drive.Path, k);
  ScratchFolder notes = ScratchDrive({{"keys", WholeRunKeys}});
  int succeeded = 0, refused = 0;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string command;
    for (int k = 0; k < Runs; ++k)
      command +=
          ScriptedRunCommand(drive.Path, notes.Path / "keys", notes.Path,
                             "run" + std::to_string(k), DrawingsSetting(k)) +
          " & ";
    command += "wait";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<std::string> lists;
    for (int k = 0; k < Runs; ++k) {
      SCOPED_TRACE("run " + std::to_string(k));
      ScriptedOutcome outcome =
          ScriptedOutcomeOf(notes.Path, "run" + std::to_string(k));
      fs::path folder = drive.Path / FolderName(k);
      if (outcome.Status == 0) {
        ++succeeded;
        lists.push_back(alone[k].List);
        EXPECT_EQ(FileBytes(folder / "PRT.BAT"), alone[k].Batch);
        EXPECT_EQ(FileBytes(folder / "RX-1.SCR"), alone[k].Script);
      } else {
        ++refused;
        EXPECT_EQ(outcome.Status, 70) << outcome.Report;
        EXPECT_EQ(outcome.Report.rfind(
                      "Permission denied in module RUNPLOT  at address ", 0),
                  0u)
            << outcome.Report;
        EXPECT_FALSE(fs::exists(folder / "PRT.BAT"));
        EXPECT_FALSE(fs::exists(folder / "RX-1.SCR"));
      }
      fs::remove(folder / "PRT.BAT");
      fs::remove(folder / "RX-1.SCR");
    }
    // The list is that of a run that ended normally, and nothing else
    // stays in the shared folder: no listing, no temporary file.
    ASSERT_FALSE(lists.empty());
    std::string list = FileBytes(drive.Path / "QUE");
    EXPECT_NE(std::find(lists.begin(), lists.end(), list), lists.end())
        << list.size() << " bytes";
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(drive.Path))
      top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"D0", "D1", "D2", "D3", "QUE"}));
    fs::remove(drive.Path / "QUE");
  }
  std::printf("%d runs ended normally, %d with 70\n", succeeded, refused);
}

}  // namespace

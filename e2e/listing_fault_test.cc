// The folder listing that the search reads, when writing or reading it
// fails, and when listings of an earlier run or links lie in its way:
// the run ends with the error report and the list file of before stays
// whole, or the run goes on with a listing of this folder alone.  Every
// file's bytes are checked afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const std::string OldList = "OLDPLAN\r\n";
const std::string StaleListing = "OLDSTALE DWG         0 12-01-25   9:00a\r\n";

TEST(ListingFault, FailedListingEndsTheRunBeforeTheListIsReplaced) {
  struct Case {
    const char* Name;
    int Drawings;
    std::map<std::string, std::string> Fault;
    const char* Message;
    int Status;
  };
  const Case cases[] = {
      // 5,000 lines are several of SORT's 64 KiB writes: the second fails.
      {"disk fills while the listing is written",
       5000,
       {{"RUNPLOT_FAULT_FILE", "TMP"}, {"RUNPLOT_FAULT_WRITE", "2"}},
       "Disk full",
       61},
      {"the folder's reading fails at its 61st entry",
       203,
       {{"RUNPLOT_FAULT_FOLDER", "DWGS"}, {"RUNPLOT_FAULT_ENTRY", "61"}},
       "Device I/O error",
       57},
      // Found by name in C:\ACAD before DWGS itself is listed.
      {"the reading of a folder on the way fails",
       20,
       {{"RUNPLOT_FAULT_FOLDER", "ACAD"}, {"RUNPLOT_FAULT_ENTRY", "1"}},
       "Device I/O error",
       57},
      {"a drawing cannot be examined",
       20,
       {{"RUNPLOT_FAULT_STAT", "D0000007.DWG"}},
       "Device I/O error",
       57},
      // Entries of 1 ms, examined side by side, the workers busy with
      // later ones when the failed one comes up.
      {"a drawing cannot be examined, the entries examined side by side",
       200,
       {{"RUNPLOT_FAULT_STAT", "D0000100.DWG"},
        {"RUNPLOT_SLOW_STAT", "1000"},
        {"RUNPLOT_EXAMINE", "parallel"}},
       "Device I/O error",
       57},
      {"the folder's reading fails, the entries examined side by side",
       300,
       {{"RUNPLOT_FAULT_FOLDER", "DWGS"},
        {"RUNPLOT_FAULT_ENTRY", "150"},
        {"RUNPLOT_SLOW_STAT", "1000"},
        {"RUNPLOT_EXAMINE", "parallel"}},
       "Device I/O error",
       57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchFolder drive = ScratchDrive({});
    std::map<std::string, std::string> files =
        DrawingFiles(drive.Path, c.Drawings, OldList);
    RunOptions options;
    options.WorkingDir = drive.Path;
    options.Env = {{"LD_PRELOAD", RUNPLOT_FAULT_SHIM}};
    for (const auto& setting : c.Fault) options.Env.push_back(setting);
    ForgetOuterSettings();
    TmuxRun run = StartRun(options);
    ASSERT_TRUE(AnswerFolderQuestion(run, ""));
    ASSERT_TRUE(WaitForErrorReport(run, 20000));
    EXPECT_TRUE(ShowsReport(run, c.Message)) << c.Message;
    DismissErrorReport(run);
    EXPECT_EQ(WaitForExit(run), c.Status);
    // No listing is left, cut short, to be read by a later run.
    ExpectFiles(drive.Path, files);
  }
}

// The same drawings without a fault, as a check on the fixture: the
// faults above are what stops those runs.
TEST(ListingFault, WithoutAFaultTheWholeFolderIsListed) {
  ScratchFolder drive = ScratchDrive({});
  std::map<std::string, std::string> files =
      DrawingFiles(drive.Path, 203, OldList);
  TmuxRun run =
      StartOnDrive(drive.Path, {}, {{"LD_PRELOAD", RUNPLOT_FAULT_SHIM}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  SendKeys(run, {"Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
  // The search writes 8-character records, in the sorted order.
  std::string records;
  for (const auto& [name, bytes] : files)
    if (name.ends_with(".DWG")) records += name.substr(10, 8) + "\r\n";
  files["QUE"] = records;
  ExpectFiles(drive.Path, files);
}

// Listings an earlier run left in any letter case, and a link among
// them that leads out of the drive: all go before the shell runs (the
// link itself, not what it leads to), and only this folder's drawings
// reach the list.
TEST(ListingFault, StaleListingsInEveryCaseAndLinksOutOfTheDriveGo) {
  ScratchFolder outside = ScratchDrive({{"ELSEWHERE", "not the program's"}});
  struct Case {
    const char* Name;
    bool LinkOut;  // TMP a link to a file outside the drive, else a file
  };
  for (const Case c : {Case{"TMP and tmp", false},
                       Case{"tmp and a TMP link out of the drive", true}}) {
    SCOPED_TRACE(c.Name);
    ScratchFolder drive =
        ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"tmp", StaleListing}});
    if (c.LinkOut) {
      fs::create_symlink(outside.Path / "ELSEWHERE", drive.Path / "TMP");
    } else {
      WriteBytes(drive.Path / "TMP", StaleListing);
    }
    TmuxRun run = StartOnDrive(drive.Path);
    ASSERT_TRUE(AnswerFolderQuestion(run, ""));
    ASSERT_TRUE(WaitForEditor(run));
    SendKeys(run, {"Escape"});
    EXPECT_EQ(WaitForExit(run), 0);
    ExpectFiles(drive.Path,
                {{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", "PLAN1   \r\n"}});
    EXPECT_EQ(FileBytes(outside.Path / "ELSEWHERE"), "not the program's");
  }
}

// A list file that is a link out of the drive is never written through:
// the search ends with 75 before anything is written, and what the link
// leads to stays as it was.
TEST(ListingFault, ListFileLinkOutOfTheDriveIs75) {
  ScratchFolder outside = ScratchDrive({{"ELSEWHERE", "not the program's"}});
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  fs::create_symlink(outside.Path / "ELSEWHERE", drive.Path / "QUE");
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForErrorReport(run));
  EXPECT_TRUE(ShowsReport(run, "Path/File access error"));
  DismissErrorReport(run);
  EXPECT_EQ(WaitForExit(run), 75);
  EXPECT_EQ(FileBytes(outside.Path / "ELSEWHERE"), "not the program's");
  EXPECT_TRUE(fs::is_symlink(drive.Path / "QUE"));
}

}  // namespace

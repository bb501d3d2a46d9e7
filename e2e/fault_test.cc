// Faults of the file system met by a whole run under a shell: the error
// report with its message, the exit status, the terminal given back, and
// exactly which files the run leaves with which bytes.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Nobody =
    "setpriv --reuid=65534 --regid=65534 --clear-groups";
const std::string OldBatch = "CLS\r\nREM an earlier run\r\n";
const std::string OldList = "OLDPLAN\r\n";

// Passes the introduction and the folder question (Enter) and waits for
// the list editor.
void ReachEditor(const HostPane& pane) {
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
}

TEST(Fault, ReadOnlyListFileStopsTheSearchAndStaysWhole) {
  HostPane pane =
      StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", OldList}}));
  chmod((pane.Drive / "QUE").c_str(), 0444);
  RunProgramInPane(pane, "");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ExpectReportedEnd(pane, "Path/File access error", 75);
  // The listing stays, as the search fails before it would delete it.
  const std::string listing = FileBytes(pane.Drive / "TMP");
  EXPECT_NE(listing.find("PLAN1"), std::string::npos) << listing;
  ExpectFiles(
      pane.Drive,
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", OldList}, {"TMP", listing}});
}

TEST(Fault, ReadOnlyBatchFileStaysWhole) {
  HostPane pane = StartHostPane(MakeDrive(
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/PRT.BAT", OldBatch}}));
  chmod((pane.Drive / "ACAD/DWGS/PRT.BAT").c_str(), 0444);
  RunProgramInPane(pane, "");
  ReachEditor(pane);
  SendKeys(pane.Run, {"F10"});
  ExpectReportedEnd(pane, "Path/File access error", 75);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""},
                           {"ACAD/DWGS/PRT.BAT", OldBatch},
                           {"QUE", "PLAN1\r\n"}});
}

// A tiny file system filled to the last byte holds the drawings folder:
// the new batch file cannot be written, and the earlier one stays whole
// with no temporary file beside it.
TEST(Fault, FullDiskKeepsTheEarlierBatchFileWhole) {
  ScratchFolder scratch = ScratchDrive({});
  const fs::path& drive = scratch.Path;
  fs::path folder = drive / "ACAD/DWGS";
  fs::create_directories(folder);
  HostPane pane = StartHostPane(drive);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small file system: "
                 << std::strerror(errno);
  struct Unmount {
    fs::path Folder;
    ~Unmount() { umount2(Folder.c_str(), MNT_DETACH); }
  } unmount{folder};
  WriteBytes(folder / "PLAN1.DWG", "");
  WriteBytes(folder / "PRT.BAT", OldBatch);
  std::string filler(4096, 'x');
  FILE* fill = std::fopen((folder / "FILLER").c_str(), "wb");
  ASSERT_NE(fill, nullptr);
  while (std::fwrite(filler.data(), 1, filler.size(), fill) == filler.size() &&
         std::fflush(fill) == 0) {
  }
  std::fclose(fill);
  const std::string fillerBytes = FileBytes(folder / "FILLER");

  RunProgramInPane(pane, "");
  ReachEditor(pane);
  SendKeys(pane.Run, {"F10"});
  ExpectReportedEnd(pane, "Disk full", 61);
  EXPECT_EQ(FileBytes(folder / "FILLER"), fillerBytes);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/FILLER", fillerBytes},
                           {"ACAD/DWGS/PLAN1.DWG", ""},
                           {"ACAD/DWGS/PRT.BAT", OldBatch},
                           {"QUE", "PLAN1\r\n"}});
}

// The tests below run the program as an ordinary user, for whom folder
// permissions count (they do not for root).
void OpenForNobody(const fs::path& path) {
  if (access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "setpriv is needed to run as an ordinary user";
  chmod(path.c_str(), 0755);
}

TEST(Fault, ReadOnlyDrawingsFolderGetsNoBatchFile) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  OpenForNobody(pane.Drive);
  if (IsSkipped()) return;
  ASSERT_EQ(chown(pane.Drive.c_str(), 65534, 65534), 0);
  RunProgramInPane(pane, "", "", Nobody);
  ReachEditor(pane);
  SendKeys(pane.Run, {"F10"});
  ExpectReportedEnd(pane, "Path/File access error", 75);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", "PLAN1\r\n"}});
}

// The shell cannot write its listing there, which, as with a DOS shell,
// shows only as a listing file that is not found.
TEST(Fault, CurrentDirectoryThatCannotBeWrittenStopsTheSearch) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  OpenForNobody(pane.Drive);
  if (IsSkipped()) return;
  RunProgramInPane(pane, "", "", Nobody);
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ExpectReportedEnd(pane, "File not found", 53);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""}});
}

// The editor works on the file of the command tail, so F10 does not
// write QUE again: deleted while the editor waits, the batch stage finds
// no list, and the batch file of an earlier run stays whole.
TEST(Fault, ListFileDeletedBeforeTheBatchStage) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""},
                                           {"ACAD/DWGS/PRT.BAT", OldBatch},
                                           {"MYLIST", "PLAN1\r\n"}}));
  RunProgramInPane(pane, "", "MYLIST");
  ReachEditor(pane);
  ASSERT_TRUE(fs::remove(pane.Drive / "QUE"));
  SendKeys(pane.Run, {"F10"});
  ExpectReportedEnd(pane, "File not found", 53);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""},
                           {"ACAD/DWGS/PRT.BAT", OldBatch},
                           {"MYLIST", "PLAN1\r\n"}});
}

TEST(Fault, MissingListFileOnTheCommandLine) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  RunProgramInPane(pane, "", "NOLIST");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ExpectReportedEnd(pane, "File not found", 53);
  ExpectFiles(pane.Drive,
              {{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", "PLAN1   \r\n"}});
}

}  // namespace

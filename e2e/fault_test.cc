// Faults of the file system met by a whole run under a shell: the error
// report with its message, the exit status, the terminal given back, and
// exactly which files the run leaves with which bytes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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
  // The listing goes with the failed search.
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", OldList}});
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
// the new batch file cannot be written, and the earlier one is left
// empty, so that it cannot plot the previous job again, with no
// temporary file beside it.
TEST(Fault, FullDiskLeavesAnEmptyBatchFile) {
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
                           {"ACAD/DWGS/PRT.BAT", ""},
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

// A drawings folder that takes no new file, with a batch file the user
// may write: the batch file is written in place, emptied first, and
// emptied again when a write fails (here past the file-size limit), so
// that it is never left cut short.  The script is never written in
// place: the run that got that far ends with 75 and the old script.
TEST(Fault, BatchFileInAFolderThatTakesNoNewFile) {
  struct Case {
    const char* Name;
    const char* Prefix;
    bool ReachesTheScript;
    const char* Message;
    int Status;
  };
  // Eight drawings make a batch file of about 2,900 bytes, past the 1,024
  // of two of sh's 512-byte blocks; the listing and the list file stay
  // below.
  const Case cases[] = {
      {"past the file-size limit", "ulimit -f 2;", false, "Disk full", 61},
      {"within it", "", true, "Path/File access error", 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::map<std::string, std::string> files = {
        {"ACAD/DWGS/PRT.BAT", OldBatch},
        {"ACAD/DWGS/RX-1.SCR", "old script\r\n"}};
    std::string list;
    for (int n = 1; n <= 8; ++n) {
      std::string name = "PLAN" + std::to_string(n);
      files["ACAD/DWGS/" + name + ".DWG"] = "";
      list += name + "\r\n";
    }
    HostPane pane = StartHostPane(MakeDrive({}));
    for (const auto& [name, bytes] : files)
      WriteBytes(pane.Drive / name, bytes);
    OpenForNobody(pane.Drive);
    if (IsSkipped()) return;
    ASSERT_EQ(chown(pane.Drive.c_str(), 65534, 65534), 0);
    chmod((pane.Drive / "ACAD/DWGS/PRT.BAT").c_str(), 0666);
    chmod((pane.Drive / "ACAD/DWGS/RX-1.SCR").c_str(), 0666);
    chmod((pane.Drive / "ACAD/DWGS").c_str(), 0555);
    RunProgramInPane(pane, "", "", std::string(c.Prefix) + Nobody);
    ReachEditor(pane);
    SendKeys(pane.Run, {"F10"});
    if (c.ReachesTheScript) {
      ASSERT_TRUE(WaitForPause(pane.Run));
      SendKeys(pane.Run, {"Space"});
    }
    ExpectReportedEnd(pane, c.Message, c.Status);
    chmod((pane.Drive / "ACAD/DWGS").c_str(), 0755);
    files["QUE"] = list;
    if (c.ReachesTheScript) {
      const std::string batch = FileBytes(pane.Drive / "ACAD/DWGS/PRT.BAT");
      EXPECT_TRUE(batch.starts_with("CLS\r\n")) << batch;
      EXPECT_TRUE(
          batch.ends_with("ACAD C:\\ACAD\\DWGS\\PLAN8 RX-1\r\nSTOP2\r\n"))
          << batch;
      files["ACAD/DWGS/PRT.BAT"] = batch;
    } else {
      files["ACAD/DWGS/PRT.BAT"] = "";
    }
    ExpectFiles(pane.Drive, files);
  }
}

// Failures before the batch stage touches the batch file keep the old
// one whole: another run holds its folder (70), or its folder is missing
// (76, where no batch file is made and the one elsewhere stays).
TEST(Fault, BatchStageFailuresBeforeItBeginsKeepTheOldBatchFile) {
  struct Case {
    const char* Name;
    const char* Environment;
    bool HoldTheFolder;
    const char* Message;
    int Status;
  };
  const Case cases[] = {
      {"another run holds the folder", "", true, "Permission denied", 70},
      {"the folder is missing", "DRAWINGS='C:\\NOWHERE\\DWGS'", false,
       "Path not found", 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HostPane pane = StartHostPane(MakeDrive(
        {{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/PRT.BAT", OldBatch}}));
    RunProgramInPane(pane, c.Environment);
    ASSERT_TRUE(AnswerFolderQuestion(pane.Run, "C:\\ACAD\\DWGS"));
    ASSERT_TRUE(WaitForEditor(pane.Run));
    // As another run does: a lock on the folder (file_holds).
    int folder =
        open((pane.Drive / "ACAD/DWGS").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    if (c.HoldTheFolder) {
      ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
    }
    SendKeys(pane.Run, {"F10"});
    ExpectReportedEnd(pane, c.Message, c.Status);
    close(folder);
    ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""},
                             {"ACAD/DWGS/PRT.BAT", OldBatch},
                             {"QUE", "PLAN1\r\n"}});
  }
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
// no list, and the batch file it began is left empty.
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
                           {"ACAD/DWGS/PRT.BAT", ""},
                           {"MYLIST", "PLAN1\r\n"}});
}

// A read of the list that fails at the batch stage (the third read of
// QUE: the editor's load took two) leaves the batch file it began empty.
TEST(Fault, ListReadFailingAtTheBatchStageLeavesAnEmptyBatchFile) {
  HostPane pane = StartHostPane(MakeDrive(
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/PRT.BAT", OldBatch}}));
  RunProgramInPane(pane, std::string("LD_PRELOAD=") + RUNPLOT_FAULT_SHIM +
                             " RUNPLOT_FAULT_FILE=QUE RUNPLOT_FAULT_READ=3");
  ReachEditor(pane);
  SendKeys(pane.Run, {"F10"});
  ExpectReportedEnd(pane, "Device I/O error", 57);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""},
                           {"ACAD/DWGS/PRT.BAT", ""},
                           {"QUE", "PLAN1\r\n"}});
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

// The search of a slow network folder, whose entries are examined side
// by side: a failed examination or folder read ends the run with its
// error and leaves the list file alone, and a signal during the listing
// gives the terminal back and leaves no thread and no file behind.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const std::string OldList = "OLDPLAN\r\n";

// A drawings folder of count empty drawings D00000.DWG..., and an
// earlier run's list file.
std::map<std::string, std::string> DrawingsFolder(int count) {
  std::map<std::string, std::string> files = {{"QUE", OldList}};
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "ACAD/DWGS/D%05d.DWG", i);
    files[name] = "";
  }
  return files;
}

HostPane StartOnFolder(const std::map<std::string, std::string>& files) {
  HostPane pane = StartHostPane(MakeDrive({}));
  for (const auto& [path, bytes] : files) WriteBytes(pane.Drive / path, bytes);
  return pane;
}

std::string ShimSettings(const std::string& more) {
  return "LD_PRELOAD=" + ShellQuote(RUNPLOT_EXAMINATION_SHIM) + " " + more;
}

// The number of threads of a live process, 0 once it has gone.
int ThreadsOf(int pid) {
  std::error_code error;
  int threads = 0;
  for (fs::directory_iterator task("/proc/" + std::to_string(pid) + "/task",
                                   error);
       !error && task != fs::directory_iterator(); task.increment(error))
    ++threads;
  return threads;
}

class ExaminationFault : public ::testing::TestWithParam<const char*> {};

// The 100th of 200 entries cannot be examined (a network folder's read
// fails): the run ends with 57 before the list file is replaced, and no
// listing is left behind.
TEST_P(ExaminationFault, EndsTheRunAndLeavesTheListFile) {
  const std::map<std::string, std::string> files = DrawingsFolder(200);
  HostPane pane = StartOnFolder(files);
  RunProgramInPane(pane, ShimSettings("RUNPLOT_EXAMINATION_FAULT=D00100.DWG "
                                      "RUNPLOT_EXAMINE=" +
                                      std::string(GetParam())));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ExpectReportedEnd(pane, "Device I/O error", 57);
  ExpectFiles(pane.Drive, files);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExaminationFault,
                         ::testing::Values("serial", "parallel"));

// The folder's read fails part way while the workers examine what came
// before: the same end, with every worker stopped first.
TEST(FolderReadFault, EndsTheParallelListing) {
  const std::map<std::string, std::string> files = DrawingsFolder(300);
  HostPane pane = StartOnFolder(files);
  RunProgramInPane(pane, ShimSettings("RUNPLOT_FOLDER_READ_FAULT=150 "
                                      "RUNPLOT_EXAMINATION_DELAY_US=2000 "
                                      "RUNPLOT_EXAMINE=parallel"));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ExpectReportedEnd(pane, "Device I/O error", 57);
  ExpectFiles(pane.Drive, files);
}

// An entry gone between the folder read and its examination is left
// out, as DOS would never have seen it; the run goes on.
TEST(ExaminationGone, SkipsTheEntry) {
  HostPane pane = StartOnFolder(DrawingsFolder(0));
  // A dangling link looks to the examination like an entry gone.
  fs::create_directories(pane.Drive / "ACAD/DWGS");
  fs::create_symlink("NOWHERE", pane.Drive / "ACAD/DWGS/GONE.DWG");
  WriteBytes(pane.Drive / "ACAD/DWGS/PLAN1.DWG", "");
  RunProgramInPane(pane, "RUNPLOT_EXAMINE=parallel");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1   \r\n");
  SendKeys(pane.Run, {"Escape"});
  EXPECT_EQ(PaneStatus(pane), 0);
}

// SIGTERM while the workers examine a slow folder: the terminal comes
// back, the status says the signal, the process and every thread of it
// are gone, and neither a listing nor a new list file is left.
TEST(SignalDuringParallelListing, TermGivesEverythingBack) {
  const std::map<std::string, std::string> files = DrawingsFolder(2000);
  HostPane pane = StartOnFolder(files);
  // 2,000 entries of 5 ms: over half a second even side by side.
  RunProgramInPane(pane, ShimSettings("RUNPLOT_EXAMINATION_DELAY_US=5000"));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  const int pid = ProgramPid(pane);
  ASSERT_GT(pid, 0);
  int threads = 0;
  for (int waited = 0; waited < 5000 && threads < 2; waited += 10) {
    RunCommand("sleep 0.01");
    threads = ThreadsOf(pid);
  }
  ASSERT_GE(threads, 2) << "the listing did not go parallel";
  ASSERT_EQ(kill(pid, SIGTERM), 0);

  EXPECT_EQ(PaneStatus(pane), 143);
  ExpectTerminalGivenBack(pane);
  EXPECT_TRUE(ProcessGone(pid));
  EXPECT_EQ(ThreadsOf(pid), 0);
  ExpectFiles(pane.Drive, files);
}

}  // namespace

// Signals from outside while the program holds an unfinished output file
// or waits for the command shell: the terminal is given back, the exit
// status tells the signal, unfinished files are discarded and no child is
// left running.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const std::string OldScript = "old script\r\n";

struct SignalCase {
  int Signal;
  int Status;
};

class SignalInPlotSettings : public ::testing::TestWithParam<SignalCase> {};

// The script file is open while the plot settings are asked: the signal
// leaves the earlier script whole, and no temporary file beside it.
TEST_P(SignalInPlotSettings, LeavesTheEarlierScriptWhole) {
  HostPane pane = StartHostPane(MakeDrive(
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/RX-1.SCR", OldScript}}));
  RunProgramInPane(pane, "", "", "ulimit -c 0; " + WaitStatusRecorder(pane));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  SendKeys(pane.Run, {"F10"});
  ASSERT_TRUE(WaitForPause(pane.Run));
  SendKeys(pane.Run, {"Enter"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(pane.Run));
  WaitForQuiet(pane.Run, 200);
  const std::string batch = FileBytes(pane.Drive / "ACAD/DWGS/PRT.BAT");
  int program = RecordedProgramPid(pane);
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, GetParam().Signal), 0);

  EXPECT_EQ(PaneStatus(pane), GetParam().Status);
  EXPECT_EQ(NoteLine(pane, "wait"), std::to_string(GetParam().Signal));
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(
      FilesBelow(pane.Drive),
      (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG", "ACAD/DWGS/PRT.BAT",
                                "ACAD/DWGS/RX-1.SCR", "QUE"}));
  EXPECT_EQ(FileBytes(pane.Drive / "ACAD/DWGS/RX-1.SCR"), OldScript);
  EXPECT_NE(batch.find("STOP2\r\n"), std::string::npos);
  EXPECT_EQ(FileBytes(pane.Drive / "ACAD/DWGS/PRT.BAT"), batch);
}

// Every signal whose default action ends the process, SIGINT included;
// the core-dumping ones (QUIT, ILL, TRAP, ABRT, BUS, FPE, SEGV, XCPU,
// SYS) still end by their signal, which the shell reports as 128 + N as
// well.
std::vector<SignalCase> EveryEndingSignal() {
  std::vector<SignalCase> cases;
  for (int signal : {SIGHUP,  SIGINT,    SIGQUIT,  SIGILL,    SIGTRAP, SIGABRT,
                     SIGBUS,  SIGFPE,    SIGUSR1,  SIGSEGV,   SIGUSR2, SIGALRM,
                     SIGTERM, SIGSTKFLT, SIGXCPU,  SIGVTALRM, SIGPROF, SIGIO,
                     SIGPWR,  SIGSYS,    SIGRTMIN, SIGRTMAX})
    cases.push_back({signal, 128 + signal});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInPlotSettings,
                         ::testing::ValuesIn(EveryEndingSignal()),
                         [](const auto& info) {
                           return std::to_string(info.param.Signal);
                         });

// SIGTERM while worker threads examine a slow folder's entries: the
// terminal comes back, the status says the signal, the process and
// every thread of it are gone, and neither a listing nor a new list file
// is left.
TEST(SignalInListing, TermDuringAParallelListingLeavesNothing) {
  HostPane pane = StartHostPane(MakeDrive({}));
  const auto files = DrawingFiles(pane.Drive, 2000, "OLDPLAN\r\n");
  // 2,000 entries of 5 ms: over half a second even side by side.
  RunProgramInPane(pane, "LD_PRELOAD=" + ShellQuote(RUNPLOT_FAULT_SHIM) +
                             " RUNPLOT_SLOW_STAT=5000");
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

// The shell program and what it started are ended with the program.
TEST(SignalInShell, TermEndsTheShellProgramAndItsChildren) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path script = pane.Notes / "slow-shell";
  const fs::path pids = pane.Notes / "pids";
  WriteBytes(
      script,
      "#!/bin/sh\n"
      "sleep 60 &\n"
      "echo $$ $! > " +
          pids.string() +
          ".tmp\n"
          "mv " +
          pids.string() + ".tmp " + pids.string() +
          "\n"
          "wait\n"
          "printf 'PLAN1    DWG         1 12-22-26   3:15p\\r\\n' > TMP\n");
  chmod(script.c_str(), 0755);
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  for (int waited = 0; waited < 5000 && !fs::exists(pids); waited += 50)
    RunCommand("sleep 0.05");
  ASSERT_TRUE(fs::exists(pids));
  int shellPid = 0, childPid = 0;
  ASSERT_EQ(std::sscanf(FileBytes(pids).c_str(), "%d %d", &shellPid, &childPid),
            2);
  ASSERT_EQ(kill(ProgramPid(pane), SIGTERM), 0);

  EXPECT_EQ(PaneStatus(pane), 143);
  ExpectTerminalGivenBack(pane);
  EXPECT_TRUE(ProcessGone(shellPid)) << "the shell program";
  EXPECT_TRUE(ProcessGone(childPid)) << "the shell program's child";
  EXPECT_EQ(FilesBelow(pane.Drive),
            (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG"}));
  kill(childPid, SIGKILL);
  kill(shellPid, SIGKILL);
}

}  // namespace

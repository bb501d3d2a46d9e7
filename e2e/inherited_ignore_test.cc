// Signals ignored when the program starts (SIGHUP under nohup, or a
// shell's trap '' HUP) stay ignored, for the program and for the COMSPEC
// program it starts; the signals the program ignores for itself (SIGPIPE,
// SIGXFSZ, and SIGINT and SIGQUIT while the COMSPEC program runs) reach
// the COMSPEC program with their default action.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

// The SigIgn mask from a copy of /proc/PID/status.
unsigned long long IgnoredMask(const std::string& status) {
  size_t at = status.find("SigIgn:");
  if (at == std::string::npos) return ~0ULL;
  return std::strtoull(status.c_str() + at + 7, nullptr, 16);
}

bool Ignores(unsigned long long mask, int signal) {
  return (mask >> (signal - 1)) & 1;
}

TEST(InheritedIgnore, HangupIgnoredAtStartStaysIgnored) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path status = pane.Notes / "comspec-status";
  const fs::path script = PutComspecScript(
      pane,
      "cat /proc/$$/status > " + status.string() +
          "\nprintf 'PLAN1    DWG         1 12-22-26   3:15p\\r\\n' > TMP\n");
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()), "",
                   "trap '' HUP;");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  const int pid = ProgramPid(pane);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGHUP), 0);
  WaitForQuiet(pane.Run);
  EXPECT_NE(ProcessState(pid), '?') << "SIGHUP ended the program";
  EXPECT_TRUE(WaitForEditor(pane.Run, 100));

  const unsigned long long child = IgnoredMask(FileBytes(status));
  EXPECT_TRUE(Ignores(child, SIGHUP));
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ, SIGTERM})
    EXPECT_FALSE(Ignores(child, signal)) << signal;

  SendKeys(pane.Run, {"Escape"});
  EXPECT_EQ(PaneStatus(pane), 0);
  ExpectTerminalGivenBack(pane);
}

}  // namespace

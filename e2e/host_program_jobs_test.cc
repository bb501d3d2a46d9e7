// A COMSPEC program as a job of the user's terminal: Ctrl+Z in it stops
// the program with it and both go on together; it starts with SIGCHLD
// at its default and with standard error open; and a program that
// survives the signal that ends runplot does not keep the terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const char ListingLine[] =
    "printf 'PLAN1    DWG         1 12-22-26   3:15p\\r\\n' > TMP\n";

// Waits for the file the script writes once it runs; its bytes.
std::string WaitForNote(const fs::path& note) {
  for (int waited = 0; waited < 5000 && !fs::exists(note); waited += 50)
    RunCommand("sleep 0.05");
  return FileBytes(note);
}

// Whether the process reaches the state within three seconds.
bool ReachesState(int pid, char state) {
  for (int waited = 0; waited < 3000; waited += 50) {
    if (ProcessState(pid) == state) return true;
    RunCommand("sleep 0.05");
  }
  return false;
}

TEST(HostProgramJobs, CtrlZStopsBothAndTheyGoOnTogether) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path started = pane.Notes / "started";
  const fs::path script = PutComspecScript(
      pane, "echo $$ > " + started.string() + ".tmp\nmv " + started.string() +
                ".tmp " + started.string() + "\nsleep 2\n" + ListingLine);
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  const int shell = std::atoi(WaitForNote(started).c_str());
  ASSERT_GT(shell, 0);
  const int program = ProgramPid(pane);
  SendKeys(pane.Run, {"C-z"});
  EXPECT_TRUE(ReachesState(shell, 'T')) << "the COMSPEC program";
  EXPECT_TRUE(ReachesState(program, 'T')) << "runplot";
  // The shell saw its job stop, and went on with its command list.
  EXPECT_EQ(PaneStatus(pane), 128 + SIGTSTP);
  SendText(pane.Run, "fg");
  SendKeys(pane.Run, {"Enter"});
  EXPECT_TRUE(WaitForEditor(pane.Run, 8000));
  EXPECT_EQ(RowOf(Capture(pane.Run), 1).rfind("PLAN1", 0), 0u);
  SendKeys(pane.Run, {"Escape"});
  EXPECT_TRUE(ProcessGone(program));
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1   \r\n");
}

// Started with SIGCHLD ignored and standard error closed, runplot still
// waits for the program, which gets SIGCHLD at its default and
// /dev/null as its standard error.  The program is an awk script, since
// sh sets SIGCHLD itself.
TEST(HostProgramJobs, TheProgramStartsWithDefaultChildSignalAndAnErrorOutput) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path seen = pane.Notes / "seen";
  const fs::path script = pane.Notes / "comspec";
  WriteBytes(script,
             "#!/usr/bin/awk -f\n"
             "BEGIN {\n"
             "  while ((getline line < \"/proc/self/status\") > 0)\n"
             "    if (line ~ /^SigIgn/) print line > \"" +
                 seen.string() +
                 ".tmp\"\n"
                 "  close(\"" +
                 seen.string() +
                 ".tmp\")\n"
                 "  system(\"sleep 0.5; readlink /proc/$PPID/fd/2 >> " +
                 seen.string() + ".tmp; mv " + seen.string() + ".tmp " +
                 seen.string() +
                 "; printf 'PLAN1    DWG         1 12-22-26   3:15p\\\\r\\\\n' "
                 "> TMP\")\n"
                 "  exit\n"
                 "}\n");
  chmod(script.c_str(), 0755);
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()), "2>&-",
                   "env --ignore-signal=CHLD");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  EXPECT_EQ(RowOf(Capture(pane.Run), 1).rfind("PLAN1", 0), 0u);
  unsigned long long ignored = ~0ull;
  char error[256] = "";
  ASSERT_EQ(std::sscanf(FileBytes(seen).c_str(), "SigIgn: %llx %255s", &ignored,
                        error),
            2)
      << FileBytes(seen);
  EXPECT_EQ(ignored & (1ull << (SIGCHLD - 1)), 0u) << FileBytes(seen);
  EXPECT_EQ(std::string(error), "/dev/null");
  SendKeys(pane.Run, {"Escape"});
  EXPECT_EQ(PaneStatus(pane), 0);
}

// The COMSPEC program ignores SIGTERM and outlives runplot: the terminal
// is runplot's caller's again, even where no job-control shell takes it
// back (sh -c).
TEST(HostProgramJobs, AProgramThatSurvivesTheEndKeepsNoTerminal) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path started = pane.Notes / "started";
  const fs::path groups = pane.Notes / "groups";
  const fs::path script = PutComspecScript(
      pane, "trap '' TERM\necho $$ > " + started.string() + ".tmp\nmv " +
                started.string() + ".tmp " + started.string() + "\nsleep 3\n" +
                ListingLine);
  SendText(pane.Run, "sh -c 'env TERM=xterm-256color LANG=C.UTF-8 COMSPEC=" +
                         script.string() + " " + RUNPLOT_BINARY +
                         "; cut -d\" \" -f5,8 /proc/$$/stat > " +
                         groups.string() + "'");
  SendKeys(pane.Run, {"Enter"});
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  const int shell = std::atoi(WaitForNote(started).c_str());
  ASSERT_GT(shell, 0);
  const int runplot = std::atoi(
      RunCommand("pgrep -P " + std::to_string(ProgramPid(pane)) + " | head -1")
          .c_str());
  ASSERT_GT(runplot, 0);
  ASSERT_EQ(kill(runplot, SIGTERM), 0);
  int group = 0, foreground = -1;
  ASSERT_EQ(
      std::sscanf(WaitForNote(groups).c_str(), "%d %d", &group, &foreground),
      2);
  EXPECT_EQ(foreground, group);
  kill(shell, SIGKILL);
}

}  // namespace

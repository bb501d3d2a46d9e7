// A COMSPEC program that changes the terminal: after it the program has
// the terminal back as it set it (raw mode, keypad mode, the normal
// screen, its screen and cursor), a signal meanwhile gives the user's
// modes back, and ending the program ends what the COMSPEC program
// started, in a piped run too.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const char ListingLine[] =
    "printf 'PLAN1    DWG         1 12-22-26   3:15p\\r\\n' > TMP\n";

// The script writes "its pid, its background child's pid, its parent's
// pid" and waits for the child; the pids once written.
struct ScriptPids {
  int Shell = 0, Child = 0, Program = 0;
};
ScriptPids WaitForPids(const fs::path& pids) {
  for (int waited = 0; waited < 5000 && !fs::exists(pids); waited += 50)
    RunCommand("sleep 0.05");
  ScriptPids got;
  std::sscanf(FileBytes(pids).c_str(), "%d %d %d", &got.Shell, &got.Child,
              &got.Program);
  return got;
}

std::string SlowScript(const fs::path& pids, const std::string& before) {
  return before + "sleep 60 &\necho $$ $! $PPID > " + pids.string() +
         ".tmp\nmv " + pids.string() + ".tmp " + pids.string() + "\nwait\n" +
         ListingLine;
}

TEST(HostProgram, ModesAndAlternateScreenAreUndoneAfterTheProgram) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path script =
      PutComspecScript(pane,
                       "stty sane -icanon\n"
                       "tput smcup\ntput rmkx\ntput civis\n"
                       "printf 'IN THE ALTERNATE SCREEN\\n'\n" +
                           std::string(ListingLine));
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()));
  ASSERT_TRUE(WaitForIntro(pane.Run));
  WaitForQuiet(pane.Run);
  const std::string raw = PaneSttyState(pane.Run);
  ASSERT_EQ(PaneFormat(pane.Run, "keypad_cursor_flag"), "1");
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  WaitForQuiet(pane.Run);

  EXPECT_EQ(PaneSttyState(pane.Run), raw);
  EXPECT_EQ(PaneFormat(pane.Run, "alternate_on"), "0");
  EXPECT_EQ(PaneFormat(pane.Run, "keypad_cursor_flag"), "1");
  EXPECT_TRUE(Cursor(pane.Run).Visible);
  const std::vector<std::string> screen = Capture(pane.Run);
  EXPECT_EQ(RowOf(screen, 1).rfind("PLAN1", 0), 0u) << RowOf(screen, 1);
  for (const std::string& row : screen)
    EXPECT_EQ(row.find("ALTERNATE"), std::string::npos) << row;
  // Keys are raw: F10 alone saves and goes on.
  SendKeys(pane.Run, {"F10"});
  EXPECT_TRUE(WaitForPause(pane.Run));
  kill(ProgramPid(pane), SIGTERM);
  EXPECT_EQ(PaneStatus(pane), 143);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1\r\n");
}

// The COMSPEC program changed the modes and the screen: the signal gives
// back the modes from before the run, and the normal screen.
TEST(HostProgram, SignalMeanwhileGivesBackTheUsersModes) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path pids = pane.Notes / "pids";
  const fs::path script =
      PutComspecScript(pane, SlowScript(pids, "stty raw -echo\ntput smcup\n"));
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  const ScriptPids got = WaitForPids(pids);
  ASSERT_GT(got.Program, 0);
  ASSERT_EQ(PaneFormat(pane.Run, "alternate_on"), "1");
  ASSERT_EQ(kill(got.Program, SIGTERM), 0);

  EXPECT_EQ(PaneStatus(pane), 143);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(PaneFormat(pane.Run, "alternate_on"), "0");
  EXPECT_TRUE(ProcessGone(got.Shell)) << "the COMSPEC program";
  EXPECT_TRUE(ProcessGone(got.Child)) << "the COMSPEC program's child";
  kill(got.Child, SIGKILL);
  kill(got.Shell, SIGKILL);
}

// Keys from a pipe: the program is not the terminal's reader, yet what
// the COMSPEC program started ends with it.
TEST(HostProgram, TermInAPipedRunEndsTheProgramsChildren) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path pids = pane.Notes / "pids";
  const fs::path script = PutComspecScript(pane, SlowScript(pids, ""));
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()), "",
                   "printf ' \\r' |");
  const ScriptPids got = WaitForPids(pids);
  ASSERT_GT(got.Program, 0);
  ASSERT_EQ(kill(got.Program, SIGTERM), 0);

  EXPECT_EQ(PaneStatus(pane), 143);
  ExpectTerminalGivenBack(pane);
  EXPECT_TRUE(ProcessGone(got.Shell)) << "the COMSPEC program";
  EXPECT_TRUE(ProcessGone(got.Child)) << "the COMSPEC program's child";
  EXPECT_EQ(FilesBelow(pane.Drive),
            (std::vector<std::string>{"ACAD/DWGS/PLAN1.DWG"}));
  kill(got.Child, SIGKILL);
  kill(got.Shell, SIGKILL);
}

}  // namespace

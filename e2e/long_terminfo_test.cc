// A terminfo entry whose strings are long (an sgr0 of 754 bytes, made
// with tic): a signal still gives the whole terminal back, keypad mode
// included, which the restore sends after the long sgr0.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

// Compiles "rp-long", xterm-256color with an sgr0 of 754 bytes, into a
// terminfo folder below notes; empty when tic fails or is missing.
fs::path MakeLongEntry(const fs::path& notes) {
  std::string sgr0 = "\\E(B";
  for (int i = 0; i < 250; ++i) sgr0 += "\\E[m";
  const fs::path source = notes / "long.ti";
  WriteBytes(source, "rp-long|xterm-256color with a long sgr0,\n\tsgr0=" +
                         sgr0 + ",\n\tuse=xterm-256color,\n");
  const fs::path database = notes / "terminfo";
  RunCommand("tic -x -o " + ShellQuote(database.string()) + " " +
             ShellQuote(source.string()) + " 2>/dev/null");
  return fs::exists(database / "r" / "rp-long") ? database : fs::path();
}

TEST(LongTerminfo, TermInTheEditorGivesTheWholeTerminalBack) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path database = MakeLongEntry(pane.Notes);
  if (database.empty()) GTEST_SKIP() << "tic cannot make the entry";
  RunProgramInPane(pane,
                   "TERM=rp-long TERMINFO=" + ShellQuote(database.string()));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  WaitForQuiet(pane.Run);
  ASSERT_EQ(PaneFormat(pane.Run, "keypad_cursor_flag"), "1");
  ASSERT_EQ(PaneFormat(pane.Run, "keypad_flag"), "1");

  ASSERT_EQ(kill(ProgramPid(pane), SIGTERM), 0);
  EXPECT_EQ(PaneStatus(pane), 128 + SIGTERM);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(PaneFormat(pane.Run, "keypad_cursor_flag"), "0");
  EXPECT_EQ(PaneFormat(pane.Run, "keypad_flag"), "0");
}

}  // namespace

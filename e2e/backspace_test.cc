// Backspace on terminals that disagree about its byte: terminfo's vt100
// says ^H while tmux sends DEL, and users set their own erase character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

bool ScreenHasLine(const TmuxRun& run, const std::string& start) {
  for (const std::string& line : Capture(run))
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

TEST(Backspace, DeletesAtTheFolderQuestionUnderVt100) {
  ScratchFolder drive(MakeDemoCopy());
  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive.Path;
  options.Term = "vt100";
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(WaitForIntro(run));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(run));
  SendText(run, "abc");
  SendKeys(run, {"BSpace"});
  // ^H, as a terminal that follows vt100's entry sends it.
  SendKeys(run, {"C-h"});
  SendText(run, "X");
  WaitForQuiet(run);
  std::vector<std::string> screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 3), "  Enter Path to Search < C:\\ACAD\\DWGS > aX");
  EXPECT_EQ(Cursor(run).Column, 43);
}

TEST(Backspace, ShowKeysReportsBackspaceForDelAndCtrlH) {
  RunOptions options;
  options.Args = {"--show-keys"};
  options.Term = "vt100";
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(WaitForText(run, "Esc twice ends"));
  SendKeys(run, {"BSpace"});
  ASSERT_TRUE(WaitForText(run, "8  Backspace  [7f]"));
  SendKeys(run, {"C-h"});
  ASSERT_TRUE(WaitForText(run, "8  Backspace  [08]"));
  // Ctrl+Backspace needs a sequence that names Ctrl (CSI u).
  SendBytes(run, "\x1b[127;5u");
  EXPECT_TRUE(
      WaitForText(run, "127  Ctrl+Backspace  [1b 5b 31 32 37 3b 35 75]"));
  EXPECT_FALSE(ScreenHasLine(run, "127  Ctrl+Backspace  [7f]"));
  SendKeys(run, {"Escape", "Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
}

// "stty erase ^X": that byte is Backspace too.
TEST(Backspace, TheTerminalsEraseCharacterIsBackspace) {
  HostPane pane = StartHostPane(MakeDrive({}));
  WaitForQuiet(pane.Run, 200);
  RunProgramInPane(pane, "", "--show-keys", "stty erase ^X;");
  ASSERT_TRUE(WaitForText(pane.Run, "Esc twice ends"));
  SendKeys(pane.Run, {"C-x"});
  EXPECT_TRUE(WaitForText(pane.Run, "8  Backspace  [18]"));
  SendKeys(pane.Run, {"Escape", "Escape"});
  EXPECT_EQ(PaneStatus(pane), 0);
}

}  // namespace

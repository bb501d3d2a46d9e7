// A terminal without bce (TERM=screen) whose default background is
// black: tmux says so when its window-style names the background, and
// the program then clears where it would otherwise paint black cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/run_steps.h"
#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

struct Drawn {
  std::string Bytes;
  std::vector<std::string> Screen;
};

// A run under TERM=screen to the editor and a page on in it.
Drawn DrawnUnderScreen(const std::string& windowStyle) {
  std::string list;
  for (int i = 0; i < 40; ++i) list += "N" + std::to_string(i) + "\r\n";
  ScratchFolder drive = ScratchDrive({{"LIST.TXT", list}});
  ScratchFolder output(MakeScratchPath("runplot-output"));
  std::filesystem::path copy = output.Path / "terminal.bin";
  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive.Path;
  options.Args = {"LIST.TXT"};
  options.Term = "screen";
  options.WindowStyle = windowStyle;
  options.OutputCopy = copy;
  TmuxRun run = StartRun(options);
  Drawn drawn;
  EXPECT_TRUE(AnswerFolderQuestion(run, ""));
  EXPECT_TRUE(WaitForEditor(run));
  SendKeys(run, {"PageDown"});
  WaitForQuiet(run);
  drawn.Screen = Capture(run);
  SendKeys(run, {"Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
  drawn.Bytes = FileBytes(copy);
  return drawn;
}

bool Has(const std::string& bytes, const char* part) {
  return bytes.find(part) != std::string::npos;
}

TEST(DefaultBackground, BlackIsClearedOnATerminalWithoutBce) {
  Drawn black = DrawnUnderScreen("bg=black");
  Drawn unknown = DrawnUnderScreen("");
  // The same screen either way.
  ASSERT_FALSE(black.Screen.empty());
  EXPECT_EQ(black.Screen, unknown.Screen);
  // Asked once, with the device-attributes request after it.
  EXPECT_TRUE(Has(black.Bytes, "\x1b]11;?\x1b\\\x1b[c"));
  // Black answered: clearing to the line's end, and black never painted.
  EXPECT_TRUE(Has(black.Bytes, "\x1b[K")) << black.Bytes;
  EXPECT_FALSE(Has(black.Bytes, "\x1b[40m")) << black.Bytes;
  // No answer: black painted as before, and no clearing but the first.
  EXPECT_TRUE(Has(unknown.Bytes, "\x1b[40m"));
  EXPECT_FALSE(Has(unknown.Bytes, "\x1b[K"));
  EXPECT_LT(black.Bytes.size(), unknown.Bytes.size());
}

// A key typed before the program started waits in the terminal ahead of
// the answers to the background query, and is read with them: it is
// the introduction's key all the same.
TEST(DefaultBackground, AKeyTypedBeforeTheAnswersIsKept) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}}));
  RunProgramInPane(pane, "TERM=screen", "", "sleep 1;");
  SendKeys(pane.Run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(pane.Run));
}

}  // namespace

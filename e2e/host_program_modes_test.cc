// A COMSPEC program that turns on insert mode and mouse reporting and
// turns off autowrap: after it, and however the run ends, the terminal
// has them at their defaults, as tmux sees them.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

// Sets insert mode (4h), autowrap off (?7l), mouse button and drag reporting (?1000h, ?1002h) and
// the SGR mouse encoding (?1006h). The doubled backslash leaves \033 in the script for its own
// printf to turn into ESC.
const char ChangesModes[] =
    "printf '\\033[4h\\033[?7l\\033[?1000h\\033[?1002h\\033[?1006h'\n";
const char ListingLine[] =
    "printf 'PLAN1    DWG         1 12-22-26   3:15p\\r\\n' > TMP\n";

// The modes the program may have changed, as "name=value" words.
std::string Modes(const TmuxRun& run) {
  std::string modes;
  // The result is compared whole with Defaults, so the order of the flags and the blank after each
  // value must match there.
  for (const char* flag :
       {"insert_flag", "wrap_flag", "mouse_any_flag", "mouse_standard_flag",
        "mouse_button_flag", "mouse_sgr_flag", "origin_flag",
        "scroll_region_upper", "scroll_region_lower"})
    modes += std::string(flag) + "=" + PaneFormat(run, flag) + " ";
  return modes;
}

// tmux counts rows from 0, so a region from 0 to 24 is the full 25-row screen.
const std::string Defaults =
    "insert_flag=0 wrap_flag=1 mouse_any_flag=0 mouse_standard_flag=0 "
    "mouse_button_flag=0 mouse_sgr_flag=0 origin_flag=0 "
    "scroll_region_upper=0 scroll_region_lower=24 ";

TEST(HostProgramModes, AreDefaultsAfterTheProgramAndAtTheEnd) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path script =
      PutComspecScript(pane, std::string(ChangesModes) + ListingLine);
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ASSERT_TRUE(WaitForEditor(pane.Run));
  WaitForQuiet(pane.Run);

  EXPECT_EQ(Modes(pane.Run), Defaults);
  // The repaint after the program was not shifted by insert mode.
  const std::vector<std::string> screen = Capture(pane.Run);
  EXPECT_EQ(RowOf(screen, 1), "PLAN1");
  // Still in insert mode, text written to the left of the legend would have pushed it past these
  // 29 blanks.
  EXPECT_EQ(RowOf(screen, 2), std::string(29, ' ') + " ESC  ABORT");

  SendKeys(pane.Run, {"Escape"});
  EXPECT_EQ(PaneStatus(pane), 0);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(Modes(pane.Run), Defaults);
}

TEST(HostProgramModes, AreDefaultsAfterASignalWhileTheProgramRuns) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  const fs::path ready = pane.Notes / "ready";
  // The pid is written under another name and then moved, so once the file exists it is whole. By
  // then the modes have been sent, and the sleep keeps the script running when the signal comes.
  const fs::path script =
      PutComspecScript(pane, std::string(ChangesModes) + "echo $PPID > " +
                                 ready.string() + ".tmp\nmv " + ready.string() +
                                 ".tmp " + ready.string() + "\nsleep 60\n");
  RunProgramInPane(pane, "COMSPEC=" + ShellQuote(script.string()));
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  for (int waited = 0; waited < 5000 && !fs::exists(ready); waited += 50)
    RunCommand("sleep 0.05");
  ASSERT_TRUE(fs::exists(ready));
  // Without proof that the modes were on, the final comparison with Defaults could pass with
  // nothing undone.
  ASSERT_EQ(PaneFormat(pane.Run, "insert_flag"), "1");
  ASSERT_EQ(PaneFormat(pane.Run, "mouse_any_flag"), "1");
  EXPECT_EQ(PaneFormat(pane.Run, "cursor_flag"), "1") << "shown meanwhile";
  const int program = std::stoi(FileBytes(ready));

  ASSERT_EQ(kill(program, SIGTERM), 0);
  // A shell reports death by a signal as 128 plus its number, here 128 + 15 = 143.
  EXPECT_EQ(PaneStatus(pane), 128 + SIGTERM);
  ExpectTerminalGivenBack(pane);
  EXPECT_EQ(Modes(pane.Run), Defaults);
}

}  // namespace

/*
 * Sends keys to the program run with --show-keys and compares the lines it prints: codes, name and
 * received bytes. The key table is played once for each terminal type; further tests cover the end
 * by two Esc in a row, the end by SIGTERM, and input from a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "e2e/tmux_harness.h"

namespace {

// Report stops at the opening bracket, so the bytes behind it are not compared and one table
// serves all the terminal types.
struct KeyCase {
  const char* TmuxKey;
  const char* Report;  // the start of the key's line
};

// The keys of the PC key table and the common modified keys, in groups
// small enough that a group's lines all stay on the screen.
const std::vector<std::vector<KeyCase>> KeyGroups = {
    {{"BSpace", "8  Backspace  ["},
     {"Tab", "9  Tab  ["},
     {"Enter", "13  Enter  ["},
     {"Space", "32  Space  ["},
     {"a", "97  a  ["},
     {"C-a", "1  Ctrl+A  ["},
     {"BTab", "0,15  Shift+Tab  ["},
     {"M--", "0,130  Alt+-  ["},
     {"M-=", "0,131  Alt+=  ["},
     {"M-x", "0,45  Alt+X  ["},
     {"M-1", "0,120  Alt+1  ["}},
    {{"F1", "0,59  F1  ["},
     {"F2", "0,60  F2  ["},
     {"F3", "0,61  F3  ["},
     {"F4", "0,62  F4  ["},
     {"F5", "0,63  F5  ["},
     {"F6", "0,64  F6  ["},
     {"F7", "0,65  F7  ["},
     {"F8", "0,66  F8  ["},
     {"F9", "0,67  F9  ["},
     {"F10", "0,68  F10  ["},
     {"F11", "0,133  F11  ["},
     {"F12", "0,134  F12  ["}},
    {{"S-F3", "0,86  Shift+F3  ["},
     {"C-F5", "0,98  Ctrl+F5  ["},
     {"M-F10", "0,113  Alt+F10  ["},
     {"S-F12", "0,136  Shift+F12  ["},
     {"Home", "0,71  Home  ["},
     {"Up", "0,72  Up  ["},
     {"PPage", "0,73  PgUp  ["},
     {"Left", "0,75  Left  ["},
     {"Right", "0,77  Right  ["},
     {"End", "0,79  End  ["},
     {"Down", "0,80  Down  ["},
     {"NPage", "0,81  PgDn  ["}},
    {{"IC", "0,82  Ins  ["},
     {"DC", "0,83  Del  ["},
     {"C-Left", "0,115  Ctrl+Left  ["},
     {"C-Right", "0,116  Ctrl+Right  ["},
     {"C-End", "0,117  Ctrl+End  ["},
     {"C-NPage", "0,118  Ctrl+PgDn  ["},
     {"C-Home", "0,119  Ctrl+Home  ["},
     {"C-PPage", "0,132  Ctrl+PgUp  ["},
     {"C-Up", "0,141  Ctrl+Up  ["}},
};

// Waits for the opening line so that keys are not sent before the program is ready. EXPECT is used
// because ASSERT cannot stand in a function that returns a value.
TmuxRun StartShowKeys(const std::string& term) {
  RunOptions options;
  options.Args = {"--show-keys"};
  options.Term = term;
  TmuxRun run = StartRun(options);
  EXPECT_TRUE(WaitForText(run, "Esc twice ends")) << term;
  return run;
}

bool ScreenHas(const TmuxRun& run, const std::string& text) {
  for (const std::string& line : Capture(run)) {
    // Matches only at the start of a line, and in a single capture, so callers wait for the output
    // first.
    if (line.rfind(text, 0) == 0) return true;
  }
  return false;
}

class ShowKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(ShowKeys, EveryKeyArrivesAsItsPcCodes) {
  TmuxRun run = StartShowKeys(GetParam());
  for (const std::vector<KeyCase>& group : KeyGroups) {
    for (const KeyCase& key : group) SendKeys(run, {key.TmuxKey});
    // Keys are reported in the order sent, so the last key's line means the group is through. The
    // result is not checked here: a missing line fails in the loop below, which names the key.
    WaitForText(run, group.back().Report);
    for (const KeyCase& key : group) {
      EXPECT_TRUE(ScreenHas(run, key.Report))
          << GetParam() << ": " << key.TmuxKey;
    }
  }
  // UTF-8 typing arrives in code page 437; a lone Esc after the delay.
  SendText(run, "\xc3\xa9");
  // The character é is sent as the two bytes c3 a9 and reported as one key, 130, its place in code
  // page 437.
  EXPECT_TRUE(WaitForText(run, "130  character 130  [c3 a9]")) << GetParam();
  SendKeys(run, {"Escape"});
  EXPECT_TRUE(WaitForText(run, "27  Esc  [1b]")) << GetParam();
  EXPECT_FALSE(PaneDead(run));
  SendKeys(run, {"Escape"});
  EXPECT_EQ(WaitForExit(run), 0) << GetParam();
  StopRun(run);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ShowKeys,
                         ::testing::Values("screen", "tmux-256color",
                                           "xterm-256color"));

TEST(ShowKeysEnd, EscThenAnotherKeyDoesNotEnd) {
  TmuxRun run = StartShowKeys("xterm-256color");
  SendKeys(run, {"Escape"});
  // The Esc must be reported before q is sent: ESC and q arriving together are also what Alt+Q
  // sends in a terminal.
  ASSERT_TRUE(WaitForText(run, "27  Esc  ["));
  SendKeys(run, {"q", "Escape"});
  ASSERT_TRUE(WaitForText(run, "113  q  ["));
  WaitForQuiet(run);
  EXPECT_FALSE(PaneDead(run));
  // Two at once, as a fast double press arrives.
  SendKeys(run, {"Escape", "Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
  StopRun(run);
}

TEST(ShowKeysEnd, SigtermGivesTheTerminalBack) {
  TmuxRun run = StartShowKeys("xterm-256color");
  kill(PanePid(run), SIGTERM);
  // SIGTERM is 15, so the expected status is 143.
  EXPECT_EQ(WaitForExit(run), 128 + SIGTERM);
  StopRun(run);
}

}  // namespace

namespace {

TEST(ShowKeysPiped, DecodesAPipeWithoutTiming) {
  // The shell's printf turns \033 into the byte 1b. Through the pipe ESC x comes out as Esc and x,
  // not as Alt+X, and the unknown sequence ESC [99z as one line without a key. The status echoed
  // is that of the program, the last command in the pipeline.
  std::string output =
      RunCommand("printf 'a\\033OP\\033x\\033[99z\\033\\033' | " +
                 ShellQuote(RUNPLOT_BINARY) + " --show-keys; echo status $?");
  EXPECT_EQ(output,
            "Press keys to see their codes; Esc twice ends.\n"
            "97  a  [61]\n"
            "0,59  F1  [1b 4f 50]\n"
            "27  Esc  [1b]\n"
            "120  x  [78]\n"
            "-  (no key)  [1b 5b 39 39 7a]\n"
            "27  Esc  [1b]\n"
            "27  Esc  [1b]\n"
            "status 0\n");
}

}  // namespace

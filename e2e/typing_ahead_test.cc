// Keys that arrive faster than the program asks for them: a path pasted
// by a terminal that does not mark pastes, names typed ahead while a
// search runs, a paste whose end marker never comes, and the Esc and the
// tones of a scripted run.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

namespace {

std::string Tmux(const TmuxRun& run, const std::string& arguments) {
  return RunCommand("tmux -L " + run.Socket + " -f /dev/null " + arguments);
}

size_t Bells(const std::string& bytes) {
  size_t count = 0;
  for (char c : bytes) count += c == '\a';
  return count;
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class UnmarkedPaste : public ::testing::TestWithParam<const char*> {};

// A 40-character folder arrives in one burst (tmux `send-keys -l`, as a
// terminal without bracketed paste or a key-typing tool sends it): every
// character is kept and the search runs on that folder.
TEST_P(UnmarkedPaste, ALongPathArrivesWhole) {
  const std::string folder = "C:\\PROJECTS\\CLIENT01\\JOB12345\\DWGS\\PLAN1";
  ASSERT_EQ(folder.size(), 40u);
  ScratchFolder drive = ScratchDrive(
      {{"PROJECTS/CLIENT01/JOB12345/DWGS/PLAN1/TOWER.DWG", "AC1009\r\n"}});
  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive.Path;
  options.Term = GetParam();
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(WaitForIntro(run));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(run));
  Tmux(run, "send-keys -l " + ShellQuote(folder));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForEditor(run));
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "TOWER   \r\n");
  SendKeys(run, {"Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, UnmarkedPaste,
                         ::testing::Values("vt100", "linux"));

// 200 names typed while the listing still arrives from a slow folder
// wait for the editor and all go in, in order.
TEST(TypingAhead, NamesTypedDuringASlowSearchAllArrive) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/ALPHA.DWG", "AC1009\r\n"},
                                      {"ACAD/DWGS/BETA.DWG", "AC1009\r\n"}});
  TmuxRun run = StartOnDrive(drive.Path, {},
                             {{"LD_PRELOAD", RUNPLOT_FAULT_SHIM},
                              {"RUNPLOT_FAULT_FILE", "TMP"},
                              {"RUNPLOT_SLOW_READ", "300,39"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "Searching"));
  std::string typed, expected;
  for (int i = 1; i <= 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%06d", i);
    typed += std::string(name) + "\r";
    expected += std::string(name) + "\r\n";
  }
  SendText(run, typed);
  // The editor's legend has scrolled away under the names.
  ASSERT_TRUE(WaitForText(run, "N000200", 20000));
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForPause(run));
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), expected);
}

// ESC [ 200 ~ without its end marker: once the terminal has been quiet
// for a moment the paste is over, and F10 saves the list.
TEST(TypingAhead, AnUnterminatedPasteEndsAndF10Saves) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/README.TXT", "x"}});
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run, 200);
  SendBytes(run, "\x1b[200~AB");
  ASSERT_TRUE(WaitForText(run, "AB"));
  Pause(700);
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForPause(run));
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "AB\r\n");
}

// In piped keys ESC and a letter are Esc and the letter: the entry is
// erased and the search runs on the folder typed after it.
TEST(PipedKeys, EscThenALetterErasesTheEntry) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "AC1009\r\n"}});
  ScriptedOutcome outcome =
      RunScripted(drive.Path, " X\033C:\\ACAD\\DWGS\r\033[21~ \rN\r");
  EXPECT_EQ(outcome.Status, 0) << outcome.Report;
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1\r\n");
  EXPECT_NE(outcome.Screen.find("RX1 PRT"), std::string::npos);
}

// 40 refused keys from a pipe (Up on the first line): on a terminal each
// sounds its two tones, as the PC does; with the output redirected the
// run gives the same result (that the tones then take no time is a
// benchmark).
TEST(PipedKeys, TheTonesOfRefusedKeysAreCounted) {
  std::string ups;
  for (int i = 0; i < 40; ++i) ups += "\\033[A";
  auto keys = [](const std::string& inEditor) {
    return "printf ' \\r" + inEditor + "\\033[21~ \\rN\\r' |";
  };
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  WaitForQuiet(pane.Run, 200);
  size_t bells[2] = {};
  for (int refused = 0; refused < 2; ++refused) {
    const std::string output =
        (pane.Notes / ("output" + std::to_string(refused))).string();
    Tmux(pane.Run, "pipe-pane -o " + ShellQuote("cat >> " + output));
    std::filesystem::remove(pane.Notes / "status");
    RunProgramInPane(pane, "", "", keys(refused ? ups : ""));
    ASSERT_EQ(PaneStatus(pane, 20000), 0);
    Tmux(pane.Run, "pipe-pane");
    bells[refused] = Bells(FileBytes(output));
  }
  EXPECT_EQ(bells[1], bells[0] + 80);

  std::filesystem::remove(pane.Notes / "status");
  RunProgramInPane(pane, "", "> screen.txt", keys(ups));
  ASSERT_EQ(PaneStatus(pane, 20000), 0);
  EXPECT_NE(FileBytes(pane.Drive / "screen.txt").find("RX1 PRT"),
            std::string::npos);
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1\r\n");
}

}  // namespace

// More keys than anyone can type: a held key the editor refuses, a paste
// of a whole list, and standard input that never ends.  The program
// keeps up, takes a marked paste whole, and its memory stays where it
// was.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

std::string Tmux(const TmuxRun& run, const std::string& arguments) {
  return RunCommand("tmux -L " + run.Socket + " -f /dev/null " + arguments);
}

// Every byte the program writes to its terminal from now on goes to the
// file as well.
void RecordOutput(const TmuxRun& run, const fs::path& file) {
  Tmux(run, "pipe-pane -o " + ShellQuote("cat >> " + file.string()));
}

size_t Occurrences(const std::string& bytes, const std::string& text) {
  size_t count = 0;
  for (size_t at = bytes.find(text); at != std::string::npos;
       at = bytes.find(text, at + 1))
    ++count;
  return count;
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The editor on a drive without drawings: one blank line, so that Up is
// refused with the warning tone.
struct EditorRun {
  ScratchFolder Drive = ScratchDrive({{"ACAD/DWGS/README.TXT", "x"}});
  ScratchFolder Notes = ScratchDrive({});
  TmuxRun Run;
};

void StartInEditor(EditorRun& editor) {
  editor.Run = StartOnDrive(editor.Drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(editor.Run, ""));
  ASSERT_TRUE(WaitForEditor(editor.Run));
  WaitForQuiet(editor.Run, 200);
  RecordOutput(editor.Run, editor.Notes.Path / "output");
}

// 300 presses of Up at the top of the list come in at once, as from a
// key held for ten seconds, and an Esc after them: every key is kept,
// and a refusal's tone is left out while keys wait behind it, so the
// program works them off at once and ends with the Esc, with few
// bells.
TEST(KeyFlood, ARefusedKeyHeldDownIsWorkedOffAtOnce) {
  EditorRun editor;
  StartInEditor(editor);
  std::string ups = "send-keys";
  for (int i = 0; i < 300; ++i) ups += " Up";
  Tmux(editor.Run, ups + " Escape");
  // With every tone waited for, the tones alone would take 33 s.
  ASSERT_EQ(WaitForExit(editor.Run), 0);
  const std::string output = FileBytes(editor.Notes.Path / "output");
  size_t bells = Occurrences(output, "\a");
  EXPECT_GE(bells, 1u);
  EXPECT_LE(bells, 20u) << bells << " bells";
}

// Names pasted into the editor as one paste (the program asks the
// terminal to mark pastes) all arrive, 8-character ones included, whose
// last character sounds the warning tone; the list is saved with them.
// Bracketed paste is switched off again when the program ends.
TEST(KeyFlood, APastedListArrivesWhole) {
  EditorRun editor;
  StartInEditor(editor);
  std::string names, expected;
  for (int i = 1; i <= 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "PLAN%04d", i);
    names += std::string(name) + "\n";
    expected += std::string(name) + "\r\n";
  }
  const fs::path list = editor.Notes.Path / "names";
  WriteBytes(list, names);
  Tmux(editor.Run,
       "load-buffer " + ShellQuote(list.string()) + " \\; paste-buffer -p");
  ASSERT_TRUE(WaitForText(editor.Run, "PLAN0120"));
  SendKeys(editor.Run, {"F10"});
  ASSERT_TRUE(WaitForPause(editor.Run));
  SendKeys(editor.Run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(editor.Run));
  SendKeys(editor.Run, {"Enter"});
  ASSERT_TRUE(WaitForChangeQuestion(editor.Run));
  SendKeys(editor.Run, {"N", "Enter"});
  ASSERT_EQ(WaitForExit(editor.Run), 0);
  // The blank line the editor adds after the last name is not saved.
  EXPECT_EQ(FileBytes(editor.Drive.Path / "QUE"), expected);
  const std::string output = FileBytes(editor.Notes.Path / "output");
  EXPECT_NE(output.rfind("\x1b[?2004l"), std::string::npos);
}

// A long paste at the folder question fills the entry's 255 characters;
// the rest is refused with the bell, but not with one bell a key.
TEST(KeyFlood, ALongPasteAtAQuestionRingsTheBellOnlyNowAndThen) {
  EditorRun editor;
  editor.Run = StartOnDrive(editor.Drive.Path);
  ASSERT_TRUE(WaitForIntro(editor.Run));
  SendKeys(editor.Run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(editor.Run));
  WaitForQuiet(editor.Run, 200);
  RecordOutput(editor.Run, editor.Notes.Path / "output");
  const fs::path text = editor.Notes.Path / "text";
  WriteBytes(text, std::string(100000, 'A'));
  Tmux(editor.Run,
       "load-buffer " + ShellQuote(text.string()) + " \\; paste-buffer -p");
  // 255 characters after the prompt's 40 on row 3: rows 4 and 5 full,
  // 55 on row 6.
  std::vector<std::string> screen;
  for (int waited = 0; waited < 5000 && RowOf(screen, 6).empty();
       waited += 50) {
    Pause(50);
    screen = Capture(editor.Run);
  }
  WaitForQuiet(editor.Run, 300);
  screen = Capture(editor.Run);
  EXPECT_EQ(RowOf(screen, 5), std::string(80, 'A'));
  EXPECT_EQ(RowOf(screen, 6), std::string(55, 'A'));
  EXPECT_EQ(RowOf(screen, 7), "");
  const std::string output = FileBytes(editor.Notes.Path / "output");
  EXPECT_GE(Occurrences(output, "\a"), 1u);
  EXPECT_LE(Occurrences(output, "\a"), 20u);
}

// A signal that ends the program switches bracketed paste off, too.
TEST(KeyFlood, BracketedPasteIsSwitchedOffWhenASignalEndsTheProgram) {
  EditorRun editor;
  editor.Run = StartOnDrive(editor.Drive.Path);
  RecordOutput(editor.Run, editor.Notes.Path / "output");
  ASSERT_TRUE(AnswerFolderQuestion(editor.Run, ""));
  ASSERT_TRUE(WaitForEditor(editor.Run));
  WaitForQuiet(editor.Run, 200);
  ASSERT_EQ(kill(PanePid(editor.Run), SIGTERM), 0);
  ASSERT_EQ(WaitForExit(editor.Run), 143);
  const std::string output = FileBytes(editor.Notes.Path / "output");
  size_t on = output.rfind("\x1b[?2004h");
  ASSERT_NE(on, std::string::npos);
  EXPECT_NE(output.find("\x1b[?2004l", on), std::string::npos);
}

// VmHWM of the process in kB, 0 when it has gone.
long PeakMemoryKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

struct EndlessInput {
  const char* Name;
  const char* Prefix;     // before the program on the command line
  const char* Arguments;  // after it
};

class EndlessPipedInput : public ::testing::TestWithParam<EndlessInput> {};

// Bytes that never end on standard input are read only as keys are
// needed: over two seconds the program's peak memory does not grow,
// and a signal still ends it with the terminal given back.
TEST_P(EndlessPipedInput, KeepsMemoryWhereItWas) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}}));
  // An AddressSanitizer build keeps freed memory aside for a while; a
  // small quarantine keeps the measure about the program's own.
  RunProgramInPane(pane, "ASAN_OPTIONS=quarantine_size_mb=1",
                   GetParam().Arguments, GetParam().Prefix);
  int pid = 0;
  for (int waited = 0; waited < 5000 && pid == 0; waited += 50) {
    Pause(50);
    std::string shell = Tmux(pane.Run, "display -p '#{pane_pid}'");
    shell.erase(shell.find_last_not_of('\n') + 1);
    pid = std::atoi(
        RunCommand("pgrep -P " + shell + " -x runplot | head -1").c_str());
  }
  ASSERT_NE(pid, 0);
  Pause(500);
  const long early = PeakMemoryKb(pid);
  Pause(2000);
  const long late = PeakMemoryKb(pid);
  ASSERT_GT(early, 0);
  // Before, the same two seconds took hundreds of megabytes.
  EXPECT_LT(late - early, 2048) << early << " kB, then " << late << " kB";
  EXPECT_LT(late, 64 * 1024);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(PaneStatus(pane), 143);
  ExpectTerminalGivenBack(pane);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, EndlessPipedInput,
    ::testing::Values(EndlessInput{"zeros", "", "< /dev/zero"},
                      EndlessInput{"empty_lines", "yes '' |", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

// The terminal is given back on every way out of the program, and what
// the program leaves on it (screen, cursor, plain text) is right.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

// A pane running an interactive shell, so that its terminal outlives
// the program and the shell's own view of it can be read afterwards.
struct ShellPane {
  TmuxRun Run;
  std::filesystem::path Dir;
};

ShellPane StartShellPane() {
  static int counter = 0;
  ShellPane pane;
  pane.Dir = MakeDemoCopy();
  pane.Run.Socket = "runplot-host-" + std::to_string(getpid()) + "-" +
                    std::to_string(++counter);
  pane.Run.Dir = pane.Dir;
  pane.Run.OwnsDir = true;
  RunCommand("cd " + ShellQuote(pane.Dir.string()) + " && env PS1='$ ' " +
             "tmux -L " + pane.Run.Socket + " -f /dev/null new-session -d " +
             "-x 80 -y 25 sh \\; set-option -g status off");
  return pane;
}

// Types the command line; the shell records the program's status and the
// terminal's modes before and after it.
void RunInShell(const ShellPane& pane, const std::string& environment,
                const std::string& arguments = "") {
  SendText(pane.Run, "stty -g > before.txt; env " + environment + " " +
                         ShellQuote(RUNPLOT_BINARY) + arguments +
                         "; echo $? > status.tmp; stty -g > after.txt;"
                         " mv status.tmp status.txt");
  SendKeys(pane.Run, {"Enter"});
}

std::string FileLine(const std::filesystem::path& path) {
  std::string text = FileBytes(path);
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

std::optional<int> ShellStatus(const ShellPane& pane) {
  std::filesystem::path status = pane.Dir / "status.txt";
  for (int i = 0; i < 100 && !std::filesystem::exists(status); ++i)
    RunCommand("sleep 0.05");
  if (!std::filesystem::exists(status)) return std::nullopt;
  return std::stoi(FileLine(status));
}

void StopShellPane(ShellPane& pane) { StopRun(pane.Run); }

constexpr const char* TermAndLang = "TERM=xterm-256color LANG=C.UTF-8";

void WaitForQuietIntro(const ShellPane& pane) {
  EXPECT_TRUE(WaitForIntro(pane.Run));
  WaitForQuiet(pane.Run);
}

TEST(TerminalHost, NormalEndGivesTheTerminalBackBelowTheLastScreen) {
  ShellPane pane = StartShellPane();
  RunInShell(pane, TermAndLang);
  WaitForQuietIntro(pane);
  EXPECT_NE(PaneSttyState(pane.Run), FileLine(pane.Dir / "before.txt"))
      << "raw mode while running";
  EXPECT_FALSE(Cursor(pane.Run).Visible);
  // A whole run: a key at the introduction, Enter at the folder
  // question, F10 in the editor, a key at the pause, Enter at the plot
  // area and N at the change question.
  for (const char* key :
       {"Space", "Enter", "F10", "Space", "Enter", "N", "Enter"}) {
    SendKeys(pane.Run, {key});
    WaitForQuiet(pane.Run, 200);
  }
  ASSERT_EQ(ShellStatus(pane), 0);
  EXPECT_EQ(FileLine(pane.Dir / "after.txt"),
            FileLine(pane.Dir / "before.txt"));
  WaitForQuiet(pane.Run);
  std::vector<std::string> rows = Capture(pane.Run);
  CursorInfo cursor = Cursor(pane.Run);
  EXPECT_TRUE(cursor.Visible);
  // The shell's prompt stands on the row below the program's last row.
  ASSERT_GE(cursor.Row, 2);
  ASSERT_LE(cursor.Row, static_cast<int>(rows.size()));
  const std::string prompt = rows[cursor.Row - 1];
  EXPECT_TRUE(prompt == "$" || prompt == "#") << prompt;
  EXPECT_FALSE(rows[cursor.Row - 2].empty());
  EXPECT_EQ(rows[0].rfind("╒═", 0), 0u) << "the last screen stays";
  StopShellPane(pane);
}

struct EndingSignal {
  int Signal;
  int Status;
};

class SignalEnd : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(SignalEnd, GivesTheTerminalBackWithItsStatus) {
  ShellPane pane = StartShellPane();
  RunInShell(pane, TermAndLang);
  WaitForQuietIntro(pane);
  kill(PanePid(pane.Run), GetParam().Signal);
  EXPECT_EQ(ShellStatus(pane), GetParam().Status);
  EXPECT_EQ(FileLine(pane.Dir / "after.txt"),
            FileLine(pane.Dir / "before.txt"));
  WaitForQuiet(pane.Run);
  EXPECT_TRUE(Cursor(pane.Run).Visible);
  EXPECT_TRUE(WaitForIntro(pane.Run, 100)) << "the screen stays";
  StopShellPane(pane);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalEnd,
    // SIGINT ends the shell's command list with the program, so its
    // status is recorded through a wrapper, in exit_report_test.cc.
    ::testing::Values(EndingSignal{SIGTERM, 143}, EndingSignal{SIGHUP, 129},
                      EndingSignal{SIGQUIT, 131},
                      // crash signals take their default action again
                      EndingSignal{SIGSEGV, 128 + SIGSEGV},
                      EndingSignal{SIGABRT, 128 + SIGABRT}),
    [](const auto& info) { return std::to_string(info.param.Signal); });

// Under a plain sh -c started from the interactive shell, so that the
// process group has job control around it (the stop happens) and the
// program is still in the foreground when it continues.
TEST(TerminalHost, StopFromOutsideGivesTheTerminalBackUntilContinued) {
  ShellPane pane = StartShellPane();
  SendText(pane.Run,
           "sh -c 'stty -g > before.txt; env " + std::string(TermAndLang) +
               " " + ShellQuote(RUNPLOT_BINARY) + "; echo $? > status.txt'");
  SendKeys(pane.Run, {"Enter"});
  WaitForQuietIntro(pane);
  WaitForQuiet(pane.Run);
  const std::string fresh = FileLine(pane.Dir / "before.txt");
  const int shell = PanePid(pane.Run);
  const int pid =
      std::atoi(RunCommand("pgrep -P " + std::to_string(shell)).c_str());
  ASSERT_GT(pid, 0);
  const std::string raw = PaneSttyState(pane.Run);
  ASSERT_NE(raw, fresh);
  kill(pid, SIGTSTP);
  for (int i = 0; i < 50 && ProcessState(pid) != 'T'; ++i)
    RunCommand("sleep 0.05");
  EXPECT_EQ(ProcessState(pid), 'T');
  EXPECT_EQ(PaneSttyState(pane.Run), fresh);
  EXPECT_TRUE(Cursor(pane.Run).Visible);
  kill(pid, SIGCONT);
  std::string resumed;
  for (int i = 0; i < 50 && (resumed = PaneSttyState(pane.Run)) != raw; ++i)
    RunCommand("sleep 0.05");
  EXPECT_EQ(resumed, raw);
  EXPECT_TRUE(WaitForIntro(pane.Run));
  kill(pid, SIGTERM);
  EXPECT_EQ(ShellStatus(pane), 143);
  StopShellPane(pane);
}

TEST(TerminalHost, ResizeRepaintsTheModelTopLeft) {
  RunOptions options;
  ScratchFolder scratch(MakeDemoCopy());
  options.WorkingDir = scratch.Path;
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(WaitForIntro(run));
  WaitForQuiet(run);
  RunCommand("tmux -L " + run.Socket + " resize-window -x 100 -y 30");
  WaitForQuiet(run);
  std::vector<std::string> rows = Capture(run);
  ASSERT_GE(rows.size(), 23u);
  EXPECT_EQ(rows[0].rfind("╒═", 0), 0u);
  EXPECT_NE(rows[22].find(ScreenMark::AnyKey), std::string::npos);
  kill(PanePid(run), SIGTERM);
  EXPECT_EQ(WaitForExit(run), 143);
  StopRun(run);
}

struct StartFailure {
  const char* Term;
  const char* Message;
};

class UnusableTerminal : public ::testing::TestWithParam<StartFailure> {};

TEST_P(UnusableTerminal, EndsWithAMessageAndStatus1) {
  ShellPane pane = StartShellPane();
  RunInShell(pane, std::string("TERM=") + ShellQuote(GetParam().Term));
  EXPECT_EQ(ShellStatus(pane), 1);
  EXPECT_TRUE(WaitForText(pane.Run, GetParam().Message, 1000));
  EXPECT_EQ(FileLine(pane.Dir / "after.txt"),
            FileLine(pane.Dir / "before.txt"));
  StopShellPane(pane);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, UnusableTerminal,
    ::testing::Values(StartFailure{"", "TERM is not set"},
                      StartFailure{"no-such-terminal", "unknown terminal type"},
                      StartFailure{"dumb", "cannot address the cursor"}),
    [](const auto& info) {
      std::string name = info.param.Term;
      for (char& c : name)
        if (c == '-') c = '_';
      return name.empty() ? std::string("unset") : name;
    });

// A TERM that holds escapes reaches the message inert, and cut.
TEST(TermMessage, NamesTheTermValueInert) {
  ShellPane pane = StartShellPane();
  std::string term = "\x1B]2;PWNED\a\x1B[2J" + std::string(300, 't');
  RunInShell(pane, "TERM=" + ShellQuote(term) + " 2>err.txt");
  EXPECT_EQ(ShellStatus(pane), 1);
  EXPECT_EQ(FileBytes(pane.Dir / "err.txt"),
            "runplot: unknown terminal type \"?]2;PWNED??[2J" +
                std::string(186, 't') + "...\"\n");
  StopShellPane(pane);
}

// Output to a file: no control sequences, the last screen as text.
struct PlainCase {
  const char* Lang;
  const char* TitleStart;
};

class PlainOutput : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainOutput, LastScreenAsPlainText) {
  ScratchFolder scratch(MakeDemoCopy());
  const std::filesystem::path& dir = scratch.Path;
  std::filesystem::path out = dir / "screen.txt";
  // TERM is not looked at when the output is not a terminal.
  std::string status =
      RunCommand("cd " + ShellQuote(dir.string()) +
                 " && printf ' \\r\\033[21~ \\rN\\r' | env -u TERM LANG=" +
                 GetParam().Lang + " LC_ALL= " + ShellQuote(RUNPLOT_BINARY) +
                 " > " + ShellQuote(out.string()) + "; echo $?");
  EXPECT_EQ(status, "0\n");
  std::string text = FileBytes(out);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.rfind(GetParam().TitleStart, 0), 0u) << text;
  EXPECT_NE(text.find("\n  Runplot 1.0  December 2026"), std::string::npos);
  EXPECT_EQ(text.find(" \n"), std::string::npos) << "trailing blanks";
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.substr(text.size() - 2), "\n\n") << "trailing empty rows";
}

INSTANTIATE_TEST_SUITE_P(Codesets, PlainOutput,
                         ::testing::Values(PlainCase{"C.UTF-8", "╒═══"},
                                           PlainCase{"C", "+==="}),
                         [](const auto& info) {
                           return std::string(info.param.Lang[1] ? "Utf8"
                                                                 : "Ascii");
                         });

}  // namespace

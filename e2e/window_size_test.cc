// Windows of other sizes than 80 x 25, on purpose: a default xterm of
// 80 x 24 shows every question and the row with the cursor; a smaller
// window shows what fits above a notice of the size needed, and the run
// goes on as usual, until the window is resized.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_steps.h"

namespace fs = std::filesystem;

namespace {

bool RowHas(const std::vector<std::string>& screen, int row,
            std::string_view text) {
  return RowOf(screen, row).find(text) != std::string::npos;
}

TEST(WindowSize, SmallPaneShowsTheNoticeWhileTheRunGoesOnUntilResized) {
  ForgetOuterSettings();
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  RunOptions options;
  options.WorkingDir = drive.Path;
  options.Columns = 60;
  options.Rows = 20;
  TmuxRun run = StartRun(options);
  const std::string notice = "Window needs 80 x 24 (now 60 x 20)";

  // The introduction's last line lies below the window.
  ASSERT_TRUE(WaitForText(run, notice));
  WaitForQuiet(run);
  std::vector<std::string> screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 20), notice);
  EXPECT_EQ(RowOf(screen, 1).rfind("╒═", 0), 0u) << RowOf(screen, 1);
  EXPECT_EQ(RowOf(screen, 19), "");

  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(run));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 1), "PLAN1");
  EXPECT_EQ(RowOf(screen, 20), notice);
  const CursorInfo cursor = Cursor(run);
  EXPECT_EQ(cursor.Row, 1);
  EXPECT_EQ(cursor.Column, 1);

  RunCommand("tmux -L " + run.Socket + " resize-window -x 80 -y 25");
  WaitForQuiet(run);
  screen = Capture(run);
  for (const std::string& row : screen)
    EXPECT_EQ(row.find("Window needs"), std::string::npos) << row;
  EXPECT_EQ(RowOf(screen, 10), std::string(29, ' ') + " F10  SAVE AND EXIT");

  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForPause(run));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForPlotAreaQuestion(run));
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(WaitForChangeQuestion(run));
  SendText(run, "N");
  SendKeys(run, {"Enter"});
  EXPECT_EQ(WaitForExit(run), 0);
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1\r\n");
}

// --- xterm at 80 x 24 under Xvfb -------------------------------------

bool Installed(const char* program) {
  return RunCommand(std::string("command -v ") + program + " >/dev/null && " +
                    "echo yes") == "yes\n";
}

// An X server of its own and one xterm of 80 x 24 running the program on
// a copy of the demo drive.  Keys go in through xdotool; the screen comes
// out through xterm's own print action (Ctrl+Shift+P here), as plain
// text.  The destructor ends both and removes the folders.
struct XtermRun {
  ScratchFolder Work{MakeScratchPath("runplot-xterm")};
  fs::path Drive;
  std::string Display;
  std::string Window;  // the xterm's X window id
  int ServerPid = 0;
  int XtermPid = 0;

  XtermRun() = default;
  XtermRun(const XtermRun&) = delete;
  XtermRun& operator=(const XtermRun&) = delete;
  ~XtermRun() {
    if (XtermPid > 0) kill(XtermPid, SIGKILL);
    if (ServerPid > 0) kill(ServerPid, SIGTERM);
    if (!Drive.empty()) RemoveDrive(Drive);
  }

  std::string X(const std::string& command) const {
    return RunCommand("DISPLAY=" + Display + " " + command);
  }
};

// Starts the server and the xterm; what did not come up, empty when
// both did.  A busy machine may take seconds for either.
std::string StartXterm(XtermRun& x) {
  const fs::path displayFile = x.Work.Path / "display";
  std::string pid =
      RunCommand("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" +
                 ShellQuote(displayFile.string()) +
                 " >/dev/null 2>&1 </dev/null & echo $!");
  x.ServerPid = std::atoi(pid.c_str());
  for (int waited = 0; waited < 30000 && FileBytes(displayFile).empty();
       waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string number = FileBytes(displayFile);
  if (number.empty()) return "Xvfb named no display";
  x.Display = ":" + number.substr(0, number.find('\n'));

  x.Drive = MakeDemoCopy();
  const fs::path script = x.Work.Path / "run.sh";
  WriteBytes(script, "#!/bin/sh\ncd " + ShellQuote(x.Drive.string()) +
                         " && env -u DRAWINGS -u COMSPEC LANG=C.UTF-8 "
                         "RUNPLOT_DRIVE_C=\"$PWD\" " +
                         ShellQuote(RUNPLOT_BINARY) + "\necho $? > " +
                         ShellQuote((x.Work.Path / "status").string()) + "\n");
  chmod(script.c_str(), 0755);
  const std::string print = (x.Work.Path / "print").string();
  const std::string printer =
      "cat > " + print + ".tmp && mv " + print + ".tmp " + print;
  pid = x.X("xterm -geometry 80x24 -xrm " +
            ShellQuote("XTerm*printerCommand: " + printer) +
            " -xrm 'XTerm*printAttributes: 0'"
            " -xrm 'XTerm*printerAutoClose: true'"
            " -xrm 'XTerm.vt100.translations: #override "
            "Ctrl Shift <Key>P: print()' -e " +
            ShellQuote(script.string()) +
            " >/dev/null 2>&1 </dev/null & echo $!");
  x.XtermPid = std::atoi(pid.c_str());
  for (int waited = 0; waited < 30000 && x.Window.empty(); waited += 100) {
    std::string window =
        x.X("xdotool search --onlyvisible --class xterm 2>/dev/null");
    x.Window = window.substr(0, window.find('\n'));
    if (x.Window.empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return x.Window.empty() ? "no xterm window on " + x.Display : "";
}

// xdotool's command, on the xterm with the keyboard's focus.
void Xdotool(const XtermRun& x, const std::string& command) {
  x.X("xdotool windowfocus --sync " + x.Window + " " + command);
}

// The xterm's screen, one line per row, trailing blanks cut.
std::vector<std::string> XtermScreen(const XtermRun& x) {
  const fs::path print = x.Work.Path / "print";
  fs::remove(print);
  Xdotool(x, "key ctrl+shift+p");
  for (int waited = 0; waited < 3000 && !fs::exists(print); waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<std::string> rows;
  std::string text = FileBytes(print);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

// What the walk at 80 x 24 needs of a terminal: keys by tmux's names
// ("Space", "Enter", "F10"), text, the screen as rows, the exit status.
struct Terminal80By24 {
  std::function<void(const std::string&)> Press;
  std::function<void(const std::string&)> Type;
  std::function<std::vector<std::string>()> Screen;
  std::function<std::optional<int>()> ExitStatus;
};

// Waits until the row holds the text; false on time-out.  The last
// screen seen goes to screen.
bool Shows(const Terminal80By24& t, int row, std::string_view text,
           std::vector<std::string>* screen) {
  for (int tries = 0; tries < 50; ++tries) {
    *screen = t.Screen();
    if (RowHas(*screen, row, text)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A whole run on the demo drive: every question shows, with no size
// notice, and what is typed on row 24 of the editor shows there.
void WalkAt80By24(const Terminal80By24& t) {
  std::vector<std::string> screen;
  ASSERT_TRUE(Shows(t, 23, ScreenMark::AnyKey, &screen));
  EXPECT_EQ(screen.size(), 24u);
  for (const std::string& row : screen)
    EXPECT_EQ(row.find("Window needs"), std::string::npos) << row;

  t.Press("Space");
  ASSERT_TRUE(Shows(t, 3, ScreenMark::FolderQuestion, &screen));
  t.Press("Enter");
  ASSERT_TRUE(Shows(t, 10, ScreenMark::EditorLegend, &screen));

  // Down the list and past its end, which scrolls: what is typed shows
  // on row 24, where the cursor is.
  for (int i = 0; i < 30; ++i) t.Press("Enter");
  t.Type("ABC");
  EXPECT_TRUE(Shows(t, 24, "ABC", &screen));
  EXPECT_EQ(RowOf(screen, 24), "ABC");
  EXPECT_EQ(screen.size(), 24u);

  t.Press("F10");
  ASSERT_TRUE(Shows(t, 6, ScreenMark::AnyKey, &screen));
  t.Press("Space");
  ASSERT_TRUE(Shows(t, 3, ScreenMark::PlotAreaQuestion, &screen));
  t.Press("Enter");
  ASSERT_TRUE(Shows(t, 13, ScreenMark::ChangeQuestion, &screen));
  t.Type("N");
  t.Press("Enter");
  EXPECT_EQ(t.ExitStatus(), 0);
}

TEST(WindowSize, TmuxAt80By24ShowsEveryQuestionAndTheCursorsRow) {
  ForgetOuterSettings();
  ScratchFolder drive(MakeDemoCopy());
  RunOptions options;
  options.WorkingDir = drive.Path;
  options.Rows = 24;
  TmuxRun run = StartRun(options);
  WalkAt80By24({[&](const std::string& key) { SendKeys(run, {key}); },
                [&](const std::string& text) { SendText(run, text); },
                [&] { return Capture(run); },
                [&] { return WaitForExit(run); }});
}

TEST(WindowSize, XtermAt80By24ShowsEveryQuestionAndTheCursorsRow) {
  for (const char* program : {"Xvfb", "xterm", "xdotool"})
    if (!Installed(program)) GTEST_SKIP() << program << " is not installed";
  XtermRun x;
  ASSERT_EQ(StartXterm(x), "");
  const fs::path status = x.Work.Path / "status";
  WalkAt80By24({[&](const std::string& key) {
                  const std::string name = key == "Space"   ? "space"
                                           : key == "Enter" ? "Return"
                                                            : key;
                  Xdotool(x, "key " + name);
                },
                [&](const std::string& text) {
                  Xdotool(x, "type --delay 20 " + ShellQuote(text));
                },
                [&] { return XtermScreen(x); },
                [&]() -> std::optional<int> {
                  for (int waited = 0;
                       waited < 5000 && FileBytes(status).empty(); waited += 50)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  if (FileBytes(status).empty()) return std::nullopt;
                  return std::atoi(FileBytes(status).c_str());
                }});
}

}  // namespace

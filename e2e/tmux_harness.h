// End-to-end harness: runs the real binary in a private tmux server at
// 80 x 25, types keys, and reads the screen, the cursor, the exit status
// and the files of the run.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testutil/scratch_files.h"

// HOME for every run of the program unless a test gives its own: an
// empty folder of the test program's, removed at its end, so that no
// run reads the machine's own files.
const std::string& ScratchHome();

struct RunOptions {
  std::vector<std::string> Args;
  // Extra environment (name, value); LANG is C.UTF-8 and HOME is
  // ScratchHome() unless given.
  std::vector<std::pair<std::string, std::string>> Env;
  std::string Term = "xterm-256color";
  // Current directory of the program; a fresh scratch folder when empty.
  std::filesystem::path WorkingDir;
  int Columns = 80;
  int Rows = 25;
  std::string StatusFile;
  // tmux's window-style for the pane ("bg=black": tmux then answers a
  // query for the default background with black).
  std::string WindowStyle;
  // When set, every byte the program writes to its terminal is copied
  // into this file (tmux pipe-pane).
  std::filesystem::path OutputCopy;
};

// One run's tmux server.  The object owns it: however a test ends, a
// failed assertion included, the destructor kills the server and removes
// the scratch folder the run made (StopRun does it earlier).
struct TmuxRun {
  std::string Socket;         // empty once stopped
  std::filesystem::path Dir;  // the program's current directory
  bool OwnsDir = false;
  int Rows = 25;
  std::string StatusFile;

  TmuxRun() = default;
  TmuxRun(TmuxRun&& other) noexcept;
  TmuxRun& operator=(TmuxRun&& other) noexcept;
  TmuxRun(const TmuxRun&) = delete;
  TmuxRun& operator=(const TmuxRun&) = delete;
  ~TmuxRun();
};

// Whether the program has ended (its last screen and its terminal's
// state stay readable).
bool PaneDead(const TmuxRun& run);

// A scratch folder that holds a copy of the demo drive's C folder.
std::filesystem::path MakeDemoCopy();

TmuxRun StartRun(const RunOptions& options);
// Kills the tmux server and removes the scratch folder it made; a
// stopped run stays stopped.
void StopRun(TmuxRun& run);

// Keys by tmux name ("Enter", "F10", "Escape", "Down", "C-c", "a").
void SendKeys(const TmuxRun& run, std::initializer_list<std::string> keys);
// Literal text, each character one key, typed whole at once, as a
// key-typing tool or an unmarked paste sends it.
void SendText(const TmuxRun& run, std::string_view text);
// Raw bytes written to the pane's input as the terminal would send them.
void SendBytes(const TmuxRun& run, std::string_view bytes);

// The screen, one UTF-8 line per row, trailing blanks cut; after the
// program has ended, the rows it left.
std::vector<std::string> Capture(const TmuxRun& run);
// The same with colour escapes (capture-pane -e).
std::vector<std::string> CaptureWithColours(const TmuxRun& run);

struct CursorInfo {
  int Column;  // 1-based
  int Row;     // 1-based
  bool Visible;
};
CursorInfo Cursor(const TmuxRun& run);

// Waits until some row contains the text; false on time-out.
bool WaitForText(const TmuxRun& run, std::string_view text,
                 int timeoutMs = 5000);
// Waits until the screen stops changing for quietMs.
void WaitForQuiet(const TmuxRun& run, int quietMs = 300, int timeoutMs = 5000);
// The program's exit status once it has ended; nullopt on time-out.
std::optional<int> WaitForExit(const TmuxRun& run, int timeoutMs = 5000);

// The program's process id and its terminal's `stty -g` state.
int PanePid(const TmuxRun& run);
std::string PaneSttyState(const TmuxRun& run);

// Runs a command and returns its standard output.
std::string RunCommand(const std::string& command);
std::string ShellQuote(std::string_view text);

#include "e2e/tmux_harness.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

std::string Tmux(const TmuxRun& run, const std::string& arguments) {
  return RunCommand("tmux -L " + run.Socket + " -f /dev/null " + arguments);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int HistorySize(const TmuxRun& run) {
  return std::atoi(Tmux(run, "display -p '#{history_size}'").c_str());
}

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed: " + command);
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), got);
  pclose(pipe);
  return output;
}

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

const std::string& ScratchHome() {
  static const ScratchFolder home(MakeScratchPath("runplot-home"));
  static const std::string path = home.Path.string();
  return path;
}

namespace {
// The test program itself runs with that HOME, so that every program a
// test starts inherits it, whatever its command line sets.
[[maybe_unused]] const bool HomeIsScratch =
    setenv("HOME", ScratchHome().c_str(), 1) == 0;
}  // namespace

std::filesystem::path MakeDemoCopy() {
  std::filesystem::path dir = MakeScratchPath("runplot-e2e");
  std::filesystem::copy(
      std::filesystem::path(RUNPLOT_SOURCE_DIR) / "demo" / "C", dir,
      std::filesystem::copy_options::recursive);
  return dir;
}

TmuxRun StartRun(const RunOptions& options) {
  static int counter = 0;
  TmuxRun run;
  run.Rows = options.Rows;
  run.Socket = "runplot-e2e-" + std::to_string(getpid()) + "-" +
               std::to_string(++counter);
  if (options.WorkingDir.empty()) {
    run.Dir = MakeScratchPath("runplot-e2e");
    run.OwnsDir = true;
  } else {
    run.Dir = options.WorkingDir;
  }

  run.StatusFile =
      (std::filesystem::temp_directory_path() / (run.Socket + ".status"))
          .string();
  std::filesystem::remove(run.StatusFile);
  std::string command = "cd " + ShellQuote(run.Dir.string()) + " && env";
  bool hasLang = false;
  bool hasHome = false;
  for (const auto& [name, value] : options.Env) {
    hasLang |= name == "LANG";
    hasHome |= name == "HOME";
  }
  if (!hasLang) command += " LANG=C.UTF-8";
  if (!hasHome) command += " HOME=" + ShellQuote(ScratchHome());
  command += " TERM=" + ShellQuote(options.Term);
  for (const auto& [name, value] : options.Env)
    command += " " + ShellQuote(name + "=" + value);
  command += " " + ShellQuote(RUNPLOT_BINARY);
  for (const std::string& arg : options.Args) command += " " + ShellQuote(arg);
  // tmux sometimes marks a pane dead without its exit status, so the
  // status is kept in a file by the shell that waits for the program.
  command += "; echo $? > " + ShellQuote(run.StatusFile + ".tmp") + " && mv " +
             ShellQuote(run.StatusFile + ".tmp") + " " +
             ShellQuote(run.StatusFile) +
             // The shell stays, so that the pane's terminal stays open for
             // reading its state after the program has ended.
             "; exec sleep 86400";

  // remain-on-exit is set before the program starts, so that its last
  // screen and exit status can be read after it ends.  The short sleep
  // lets tmux start reading the pane before the program writes: output
  // of a program that ends at once is otherwise lost.
  std::string style;
  if (!options.WindowStyle.empty())
    style = "set-option -g window-style " + ShellQuote(options.WindowStyle) +
            " \\; ";
  std::string copy;
  if (!options.OutputCopy.empty())
    copy = " \\; pipe-pane -o " +
           ShellQuote("cat >> " + ShellQuote(options.OutputCopy.string()));
  Tmux(run,
       "start-server \\; set-option -g remain-on-exit on \\; "
       "set-option -g status off \\; " +
           style + "new-session -d -x " + std::to_string(options.Columns) +
           " -y " + std::to_string(options.Rows) + " " +
           ShellQuote("sleep 0.1; " + command) + copy);
  return run;
}

void StopRun(TmuxRun& run) {
  if (run.Socket.empty()) return;
  // tmux leaves its socket file behind when the server is killed.
  std::string socket = Tmux(run, "display -p '#{socket_path}' 2>/dev/null");
  socket.erase(socket.find_last_not_of('\n') + 1);
  Tmux(run, "kill-server 2>/dev/null");
  std::error_code ignored;
  if (!socket.empty()) std::filesystem::remove(socket, ignored);
  if (run.OwnsDir) std::filesystem::remove_all(run.Dir, ignored);
  if (!run.StatusFile.empty()) std::filesystem::remove(run.StatusFile, ignored);
  run.Socket.clear();
  run.OwnsDir = false;
}

TmuxRun::TmuxRun(TmuxRun&& other) noexcept { *this = std::move(other); }

TmuxRun& TmuxRun::operator=(TmuxRun&& other) noexcept {
  if (this != &other) {
    StopRun(*this);
    Socket = std::exchange(other.Socket, {});
    Dir = other.Dir;
    OwnsDir = std::exchange(other.OwnsDir, false);
    Rows = other.Rows;
    StatusFile = std::exchange(other.StatusFile, {});
  }
  return *this;
}

TmuxRun::~TmuxRun() { StopRun(*this); }

void SendKeys(const TmuxRun& run, std::initializer_list<std::string> keys) {
  std::string arguments = "send-keys";
  for (const std::string& key : keys) arguments += " " + ShellQuote(key);
  Tmux(run, arguments);
}

void SendText(const TmuxRun& run, std::string_view text) {
  // As bytes, which tmux cannot take for options or command separators.
  SendBytes(run, text);
}

void SendBytes(const TmuxRun& run, std::string_view bytes) {
  std::string arguments = "send-keys -H";
  char hex[4];
  for (unsigned char byte : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    arguments += " ";
    arguments += hex;
  }
  Tmux(run, arguments);
}

bool PaneDead(const TmuxRun& run) {
  return std::filesystem::exists(run.StatusFile) ||
         std::atoi(Tmux(run, "display -p '#{pane_dead}'").c_str()) != 0;
}

// After the program has ended, its own last line end may have scrolled
// the screen, so the program's rows are read from the start of the
// history instead.
std::string CaptureArguments(const TmuxRun& run) {
  return PaneDead(run) ? "capture-pane -p -S - -E " +
                             std::to_string(run.Rows - 1 - HistorySize(run))
                       : "capture-pane -p";
}

std::vector<std::string> Capture(const TmuxRun& run) {
  std::vector<std::string> lines = SplitLines(Tmux(run, CaptureArguments(run)));
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

std::vector<std::string> CaptureWithColours(const TmuxRun& run) {
  return SplitLines(Tmux(run, CaptureArguments(run) + " -e"));
}

CursorInfo Cursor(const TmuxRun& run) {
  std::istringstream in(
      Tmux(run, "display -p '#{cursor_x} #{cursor_y} #{cursor_flag}'"));
  CursorInfo cursor{};
  int flag = 0;
  in >> cursor.Column >> cursor.Row >> flag;
  cursor.Column += 1;
  cursor.Row += 1;
  cursor.Visible = flag != 0;
  return cursor;
}

bool WaitForText(const TmuxRun& run, std::string_view text, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    for (const std::string& line : Capture(run))
      if (line.find(text) != std::string::npos) return true;
    Pause(20);
  }
  return false;
}

void WaitForQuiet(const TmuxRun& run, int quietMs, int timeoutMs) {
  std::vector<std::string> last = Capture(run);
  int quiet = 0;
  for (int waited = 0; waited < timeoutMs && quiet < quietMs; waited += 50) {
    Pause(50);
    std::vector<std::string> now = Capture(run);
    quiet = now == last ? quiet + 50 : 0;
    last = std::move(now);
  }
}

std::optional<int> WaitForExit(const TmuxRun& run, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    std::ifstream in(run.StatusFile);
    int status = -1;
    if (in >> status) {
      // tmux reads the pane's output on its own time: let it catch up.
      Pause(100);
      return status;
    }
    Pause(20);
  }
  return std::nullopt;
}

int PanePid(const TmuxRun& run) {
  std::string shell = Tmux(run, "display -p '#{pane_pid}'");
  shell.erase(shell.find_last_not_of("\n") + 1);
  int pid = std::atoi(RunCommand("pgrep -P " + shell + " | head -1").c_str());
  // 0 would make a kill() meant for the program hit the test's own
  // process group.
  if (pid <= 0) throw std::runtime_error("the pane runs no program");
  return pid;
}

std::string PaneSttyState(const TmuxRun& run) {
  std::string tty = Tmux(run, "display -p '#{pane_tty}'");
  tty.erase(tty.find_last_not_of("\n") + 1);
  std::string state = RunCommand("stty -g < " + ShellQuote(tty));
  state.erase(state.find_last_not_of("\n") + 1);
  return state;
}

// `make bench`: measures the program against the best a user could pick
// instead and against the physical floor, side by side in one run, and
// prints one table.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/measure.h"
#include "console/dos/dir_command.h"
#include "console/dos/folder_examination.h"
#include "console/pc/cp437.h"
#include "console/terminal/frame_log.h"
#include "console/terminal/frame_pacing.h"
#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace fs = std::filesystem;

namespace {

struct Row {
  std::string Scenario;
  std::string Ours;
  std::string Reference;
  std::string Ratio;
  std::string Target;
  bool Holds;
};

std::vector<Row> Rows;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void AddRow(std::string scenario, std::string ours, std::string reference,
            double ratio, std::string target, bool holds) {
  Rows.push_back({std::move(scenario), std::move(ours), std::move(reference),
                  ratio < 0 ? "-" : Format("%.2f", ratio), std::move(target),
                  holds});
}

void Touch(const fs::path& path, const std::string& bytes = "AC1009\r\n") {
  WriteBytes(path, bytes);
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The system calls a command makes, all its threads and children
// counted by strace -f -c: the total of its calls column; -1 when it
// could not be counted.  Repeatable on a loaded machine, unlike times.
long SystemCalls(ChildCommand command, const fs::path& report) {
  command.Argv.insert(command.Argv.begin(),
                      {"strace", "-f", "-c", "-o", report.string()});
  RunMeasured(command);
  std::ifstream in(report);
  std::string line;
  long calls = -1;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.size() >= 5 && fields.back() == "total")
      calls = std::atol(fields[3].c_str());
  }
  return calls;
}

// The stat(2) family's calls in an strace -f -c report of report.
long StatCalls(const fs::path& report) {
  std::ifstream in(report);
  std::string line;
  long calls = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.size() < 5) continue;
    const std::string& name = fields.back();
    if (name.find("stat") != std::string::npos && name != "statfs" &&
        name != "fstatfs")
      calls += std::atol(fields[3].c_str());
  }
  return calls;
}

// The program run on a drive as drive C:, keys from a file, the screen
// into a file.
ChildCommand ScriptedRun(const fs::path& drive, const fs::path& keys) {
  ChildCommand command;
  command.Argv = {RUNPLOT_BINARY};
  command.WorkingDir = drive;
  command.StdinFile = keys;
  command.StdoutFile = drive / "screen.txt";
  command.SetEnv = {"RUNPLOT_DRIVE_C=" + drive.string()};
  command.UnsetEnv = {"DRAWINGS", "COMSPEC"};
  return command;
}

// Two commands run in turn, `runs` times each, so that both meet the
// same load of a shared machine.
struct RunsInTurn {
  std::vector<ChildUsage> First, Second;
};

RunsInTurn RunInTurn(const ChildCommand& first, const ChildCommand& second,
                     int runs) {
  RunsInTurn measured;
  for (int run = 0; run < runs; ++run) {
    measured.First.push_back(RunMeasured(first));
    measured.Second.push_back(RunMeasured(second));
  }
  return measured;
}

// One figure of each run, as the medians take them.
template <typename Field>
std::vector<double> Each(const std::vector<ChildUsage>& runs,
                         Field ChildUsage::*field) {
  std::vector<double> values;
  for (const ChildUsage& run : runs)
    values.push_back(static_cast<double>(run.*field));
  return values;
}

// The peak memory of each of `runs` runs of the command, KiB.
std::vector<double> PeaksOf(const ChildCommand& command, int runs) {
  std::vector<ChildUsage> measured;
  for (int run = 0; run < runs; ++run) measured.push_back(RunMeasured(command));
  return Each(measured, &ChildUsage::PeakKilobytes);
}

// --- 1. Waiting --------------------------------------------------------

double IdleCpuMsPer10s(const TmuxRun& run, double seconds) {
  int pid = PanePid(run);
  double before = ProcessCpuSeconds(pid);
  Sleep(seconds);
  double after = ProcessCpuSeconds(pid);
  return (after - before) * 1000 * 10 / seconds;
}

// Waits for the screen's text, then measures the CPU used while the
// program waits there for a key.
void AddWaitingRow(const TmuxRun& run, const char* screen,
                   std::string_view text) {
  constexpr double Seconds = 5;
  constexpr double TargetMs = 1.0;
  std::string name = std::string("waiting: ") + screen;
  if (!WaitForText(run, text)) {
    AddRow(name, "did not show", "0 (floor)", -1, "< 1 ms/10s", false);
    return;
  }
  double used = IdleCpuMsPer10s(run, Seconds);
  AddRow(name, Format("%.3f ms/10s", used), "0 (floor)", -1, "< 1 ms/10s",
         used < TargetMs);
}

void MeasureWaiting() {
  RunOptions options;
  options.WorkingDir = MakeDemoCopy();
  TmuxRun run = StartRun(options);
  AddWaitingRow(run, "introduction", ScreenMark::AnyKey);
  SendKeys(run, {"Space"});
  WaitForText(run, "Enter Path to Search");
  SendKeys(run, {"Enter"});
  AddWaitingRow(run, "list editor", ScreenMark::EditorLegend);
  fs::path dir = run.Dir;
  StopRun(run);
  fs::remove_all(dir);
}

// --- 2. Terminal bytes -------------------------------------------------

// What the replay's pty answers to the start-up query for the default
// background (OSC 11 with DA1 after it): nothing at all, the DA1 answer
// alone (a terminal that does not know OSC 11), or black and DA1.
enum class PtyAnswers { Nothing, DeviceOnly, Black };

struct PtyReplay {
  std::vector<size_t> PerFrame;  // bytes of each frame
  double StartupSeconds = 0;     // from the fork to the start-up mark
};

// Runs a frame replayer on a pty at 80 x 25 and returns the bytes it
// wrote for every frame, start-up left out, under the terminal type
// term, with extra environment ("NAME=value").
// With BENCH_DUMP_DIR set, each frame's bytes also go to
// DIR/<tool>-<term>-<answers>-<frame>.bin, for comparing the replays
// by eye.
PtyReplay ReplayOnPty(const std::string& tool, const std::string& log,
                      const std::string& term = "xterm-256color",
                      PtyAnswers answers = PtyAnswers::DeviceOnly,
                      const std::vector<std::string>& env = {}) {
  using Clock = std::chrono::steady_clock;
  const char* dumpDir = std::getenv("BENCH_DUMP_DIR");
  std::string captured;
  int toParent[2], toChild[2];
  if (pipe(toParent) != 0 || pipe(toChild) != 0) return {};
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  auto started = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    dup2(toParent[1], 3);
    dup2(toChild[0], 4);
    setenv("TERM", term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");
    for (const std::string& setting : env) {
      size_t equals = setting.find('=');
      setenv(setting.substr(0, equals).c_str(),
             setting.substr(equals + 1).c_str(), 1);
    }
    execl(tool.c_str(), tool.c_str(), log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toParent[1]);
  close(toChild[0]);
  PtyReplay replay;
  std::vector<size_t>& perFrame = replay.PerFrame;
  size_t current = 0;
  bool startedUp = false;
  std::string startup;  // the start-up bytes, where the query is
  bool answered = false;
  char buffer[65536];
  auto answer = [&] {
    if (answered || startup.find("\x1b[c") == std::string::npos) return;
    answered = true;
    std::string reply;
    if (answers == PtyAnswers::Black)
      reply += "\x1b]11;rgb:0000/0000/0000\x1b\\";
    if (answers != PtyAnswers::Nothing) reply += "\x1b[?62;22c";
    if (!reply.empty() && write(master, reply.data(), reply.size()) < 0)
      answered = true;
  };
  auto drain = [&](int timeoutMs) {
    pollfd in{master, POLLIN, 0};
    while (poll(&in, 1, timeoutMs) > 0 && (in.revents & POLLIN)) {
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      current += static_cast<size_t>(got);
      if (dumpDir) captured.append(buffer, static_cast<size_t>(got));
      if (!startedUp) {
        startup.append(buffer, static_cast<size_t>(got));
        answer();
      }
      timeoutMs = 0;
    }
  };
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {toParent[0], POLLIN, 0}};
    if (poll(fds, 2, 5000) <= 0) break;
    if (fds[0].revents & POLLIN) drain(0);
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char mark;
      if (read(toParent[0], &mark, 1) != 1) break;
      if (!startedUp)
        replay.StartupSeconds =
            std::chrono::duration<double>(Clock::now() - started).count();
      drain(20);
      if (startedUp) {
        if (dumpDir) {
          char name[32];
          std::snprintf(name, sizeof name, "-%03zu.bin", perFrame.size());
          std::ofstream(
              fs::path(dumpDir) /
                  (fs::path(tool).filename().string() + "-" + term + "-" +
                   std::to_string(static_cast<int>(answers)) + name),
              std::ios::binary)
              << captured;
        }
        perFrame.push_back(current);
      }
      captured.clear();
      startedUp = true;
      current = 0;
      if (write(toChild[1], &mark, 1) != 1) break;
    }
  }
  close(master);
  close(toParent[0]);
  close(toChild[1]);
  int status;
  waitpid(pid, &status, 0);
  return replay;
}

// UTF-8 bytes of the cells that differ from the frame before.
std::vector<size_t> FloorBytes(const std::vector<FrameRecord>& frames) {
  std::vector<size_t> floor;
  ScreenModel shown;
  for (const FrameRecord& frame : frames) {
    size_t bytes = 0;
    for (int row = 0; row < ScreenRows; ++row)
      for (int column = 0; column < ScreenColumns; ++column) {
        const Cell& now = frame.Model.Cells[row][column];
        const Cell& before = shown.Cells[row][column];
        if (now.Char != before.Char || now.Attr != before.Attr)
          bytes +=
              Cp437ToUtf8(std::string(1, static_cast<char>(now.Char))).size();
      }
    floor.push_back(bytes);
    shown = frame.Model;
  }
  return floor;
}

// Escape sequences are one key each.
uint64_t KeyCount(const std::string& bytes) {
  uint64_t count = 0;
  for (size_t i = 0; i < bytes.size(); ++count) {
    if (bytes[i] != '\033') {
      ++i;
      continue;
    }
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E))
      ++end;
    i = end + 1;
  }
  return count;
}

// The floor of a frame on xterm-256color: the fewest bytes that leave
// the same screen and cursor, the pen taken as set.  A window scroll is
// the scroll region on rows 1..24 ("\x1b[1;24r", 7 bytes, then the
// cursor to row 24 with "\x1b[24d", 5) unless an earlier scroll left it
// there, and a line feed on row 24 (1); then every row's changed cells
// from the first to the last written through as glyphs, reached by the
// shortest of: nothing, cr, line feed (next row, same column) with
// backspaces, "\x1b[nG", "\x1b[rd" and those, "\x1b[r;cH"; last, the
// cursor moved to its place the same way.  With clearToEnd (a terminal
// whose el clears to black), a row's blanks on black up to its end are
// one el (3 bytes).
struct FloorState {
  int Row = -1, Column = -1;  // 0-based; -1 unknown
  bool RegionOnWindow = false;
};

size_t DigitsOf(int n) { return std::to_string(n).size(); }

size_t FloorMove(const FloorState& at, int row, int column) {
  size_t best = 4 + DigitsOf(row + 1) + DigitsOf(column + 1);  // cup
  if (at.Row < 0 || at.Column < 0) return best;
  auto along = [&](int from) -> size_t {
    if (column == from) return 0;
    size_t cost = 3 + DigitsOf(column + 1);                           // hpa
    if (column == 0) cost = 1;                                        // cr
    if (column < from) cost = std::min<size_t>(cost, from - column);  // bs
    return cost;
  };
  if (row == at.Row) best = std::min(best, along(at.Column));
  if (row == at.Row + 1) best = std::min(best, 1 + along(at.Column));
  best = std::min(best, 3 + DigitsOf(row + 1) + along(at.Column));  // vpa
  return best;
}

bool LooksAlike(const Cell& a, const Cell& b) {
  auto blank = [](uint8_t c) { return c == ' ' || c == 0 || c == 0xFF; };
  if (blank(a.Char) && blank(b.Char)) return (a.Attr & 0x70) == (b.Attr & 0x70);
  return a.Char == b.Char && a.Attr == b.Attr;
}

size_t FloorFrameBytes(const ScreenModel& before, const ScreenModel& after,
                       FloorState& at, bool clearToEnd = false) {
  ScreenModel shown = before;
  size_t bytes = 0;
  bool scrolled = true;
  for (int row = 0; row + 1 < 24 && scrolled; ++row)
    for (int column = 0; column < ScreenColumns && scrolled; ++column)
      scrolled =
          LooksAlike(before.Cells[row + 1][column], after.Cells[row][column]);
  bool same = true;
  for (int row = 0; row < 24 && same; ++row)
    for (int column = 0; column < ScreenColumns && same; ++column)
      same = LooksAlike(before.Cells[row][column], after.Cells[row][column]);
  if (scrolled && !same) {
    if (!at.RegionOnWindow) {
      bytes += 7 + 5;
      at = {23, 0, true};
    } else {
      bytes += FloorMove(at, 23, at.Column);
      at.Row = 23;
    }
    bytes += 1;
    for (int row = 0; row < 23; ++row)
      for (int column = 0; column < ScreenColumns; ++column)
        shown.Cells[row][column] = shown.Cells[row + 1][column];
    for (int column = 0; column < ScreenColumns; ++column)
      shown.Cells[23][column] = {' ', after.Cells[23][ScreenColumns - 1].Attr};
  }
  auto blankBlack = [](const Cell& c) {
    return (c.Char == ' ' || c.Char == 0 || c.Char == 0xFF) &&
           (c.Attr & 0x70) == 0;
  };
  for (int row = 0; row < ScreenRows; ++row) {
    // Past written the row is blanks on black, which el clears.
    int written = ScreenColumns;
    while (clearToEnd && written > 0 &&
           blankBlack(after.Cells[row][written - 1]))
      --written;
    bool tailChanged = false;
    for (int column = 0; column < ScreenColumns; ++column) {
      if (LooksAlike(shown.Cells[row][column], after.Cells[row][column]))
        continue;
      if (column >= written) {
        tailChanged = true;
        break;
      }
      // Reached by a move, or by writing again the few cells between.
      size_t move = FloorMove(at, row, column);
      if (at.Row == row && at.Column >= 0 && at.Column <= column &&
          column - at.Column <= 4)
        move = std::min<size_t>(move, column - at.Column);
      bytes += move;
      bytes +=
          Cp437ToUtf8(
              std::string(1, static_cast<char>(after.Cells[row][column].Char)))
              .size();
      at.Row = row;
      at.Column = column + 1 < ScreenColumns ? column + 1 : -1;
    }
    if (tailChanged) {
      size_t move = FloorMove(at, row, written);
      if (at.Row == row && at.Column >= written) move = 0;
      bytes += move + 3;
      if (move != 0) at = {row, written, at.RegionOnWindow};
    }
  }
  if (after.CursorVisible) {
    bytes += FloorMove(at, after.Row - 1, after.Column - 1);
    at.Row = after.Row - 1;
    at.Column = after.Column - 1;
  }
  return bytes;
}

struct Scenario {
  std::string Name;
  std::string Keys;  // as the terminal sends them
  bool NearFloor;    // held to within 2x of the floor
};

void MeasureTerminalBytes() {
  fs::path drive = MakeScratchPath("runplot-bench-drive");
  fs::create_directories(drive / "ACAD" / "DWGS");
  for (int i = 1; i <= 60; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "D%02d.DWG", i);
    Touch(drive / "ACAD" / "DWGS" / name);
  }
  std::string down, answers;
  for (int i = 0; i < 60; ++i) down += "\033[B";
  std::vector<Scenario> scenarios = {
      {"introduction", "", false},
      {"search screen", " ", false},
      {"editor first screen", "\r", false},
      {"typing a name", "NEWNAME", true},
      {"Down through 60 lines", down, true},
      {"PgDn and PgUp", "\033[6~\033[6~\033[5~\033[5~", false},
      {"(to a middle line)", "\033[B\033[B\033[B", false},
      {"F3 on a middle line", "\033OR", false},
      {"(batch file, pause)", "\033[21~", false},
      {"plot-settings screens", " \r\r3\r\rm\r1,1\r\rn\r\r\r", false},
  };
  // A frame belongs to the scenario whose keys led to it: the frame
  // recorded after k keys were read goes to the scenario holding key k
  // (the introduction: no key yet), one drawn before a blocking call to
  // the scenario before.  The last frame, recorded at the
  // end, is the closing screen.
  std::string keys;
  std::vector<uint64_t> lastKey;  // keys delivered when a scenario ends
  for (const Scenario& scenario : scenarios) {
    keys += scenario.Keys;
    lastKey.push_back(KeyCount(keys));
  }
  scenarios.push_back({"closing screen", "", false});
  fs::path keysFile = drive / "keys.bin";
  std::ofstream(keysFile, std::ios::binary) << keys;
  fs::path log = drive / "frames.log";
  ChildCommand recording = ScriptedRun(drive, keysFile);
  recording.SetEnv.push_back("RUNPLOT_FRAME_LOG=" + log.string());
  RunMeasured(recording);
  std::vector<FrameRecord> frames = ReadFrameLog(log.string());
  // BENCH_REPLAY names another build's replayer, for the figures of an
  // earlier version beside these.
  const char* otherReplay = std::getenv("BENCH_REPLAY");
  const std::string ourReplay =
      otherReplay ? otherReplay
                  : std::string(BENCH_DIR) + "/runplot_frame_replay";
  // BENCH_TERM replays the scenarios under another terminal type.
  const char* otherTerm = std::getenv("BENCH_TERM");
  const std::string term = otherTerm ? otherTerm : "xterm-256color";
  std::vector<size_t> ours =
      ReplayOnPty(ourReplay, log.string(), term).PerFrame;
  std::vector<size_t> curses =
      ReplayOnPty(std::string(BENCH_DIR) + "/ncurses_frame_replay",
                  log.string(), term)
          .PerFrame;
  std::vector<size_t> floor = FloorBytes(frames);
  // Every stage of the scripted run ends within a frame interval, so the
  // run draws at its waits and once more before the shell lists the
  // folder (the search screen), and never while working.
  size_t working = 0, blocking = 0;
  for (const FrameRecord& frame : frames) {
    working += frame.Cause == FrameCause::Working;
    blocking += frame.Cause == FrameCause::Blocking;
  }
  if (working > 0)
    AddRow("bytes: frames while working", Format("%.0f", working), "-", -1, "0",
           false);
  AddRow("bytes: frames before the shell", Format("%.0f", blocking), "-", -1,
         "1 (the search screen)", blocking == 1);
  if (const char* dumpDir = std::getenv("BENCH_DUMP_DIR"))
    fs::copy_file(log, fs::path(dumpDir) / "frames.log",
                  fs::copy_options::overwrite_existing);
  if (frames.empty() || ours.size() != frames.size() ||
      curses.size() != frames.size()) {
    AddRow("terminal bytes", Format("%.0f frames", ours.size()),
           Format("%.0f frames", curses.size()), -1,
           Format("%.0f frames logged", frames.size()), false);
    return;
  }
  // The scenario each frame belongs to.
  std::vector<size_t> owners;
  for (size_t i = 0; i < frames.size(); ++i) {
    size_t owner = 0;
    if (i + 1 == frames.size()) {
      owner = scenarios.size() - 1;
    } else {
      while (owner + 1 < lastKey.size() &&
             frames[i].KeysDelivered > lastKey[owner])
        ++owner;
      // A frame drawn before a blocking call shows the work that the
      // screen before it started (the search screen's labels).
      if (frames[i].Cause == FrameCause::Blocking && owner > 0) --owner;
    }
    owners.push_back(owner);
  }
  auto scenarioBytes = [&](const std::vector<size_t>& perFrame, size_t sc) {
    double sum = 0;
    for (size_t i = 0; i < perFrame.size() && i < owners.size(); ++i)
      if (owners[i] == sc) sum += static_cast<double>(perFrame[i]);
    return sum;
  };
  double oursTotal = 0, cursesTotal = 0;
  for (size_t sc = 0; sc < scenarios.size(); ++sc) {
    if (scenarios[sc].Name[0] == '(') continue;
    double o = scenarioBytes(ours, sc), c = scenarioBytes(curses, sc),
           f = scenarioBytes(floor, sc);
    oursTotal += o;
    cursesTotal += c;
    double ratio = c > 0 ? o / c : -1;
    bool holds = o <= c;
    std::string target = "<= ncurses";
    if (scenarios[sc].NearFloor) {
      target += ", <= 2x floor " + Format("%.0f", f);
      holds = holds && o <= 2 * f;
    }
    AddRow("bytes: " + scenarios[sc].Name, Format("%.0f B", o),
           Format("%.0f B ncurses", c), ratio, target, holds);
  }
  // One-line scrolls and pages against their floor, frame by frame (the
  // floor's sequences are those of xterm-256color, tmux-256color and
  // screen alike).
  {
    FloorState at;
    double scrollOurs = 0, scrollFloor = 0, pageOurs = 0, pageFloor = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
      size_t floorBytes =
          FloorFrameBytes(frames[i - 1].Model, frames[i].Model, at);
      const std::string& name = scenarios[owners[i]].Name;
      if (name == "Down through 60 lines" && frames[i].Model.Scrolls == 1) {
        scrollOurs += static_cast<double>(ours[i]);
        scrollFloor += static_cast<double>(floorBytes);
      } else if (name == "PgDn and PgUp") {
        pageOurs += static_cast<double>(ours[i]);
        pageFloor += static_cast<double>(floorBytes);
      }
    }
    AddRow("bytes: one-line scrolls", Format("%.0f B", scrollOurs),
           Format("%.0f B floor", scrollFloor),
           scrollFloor > 0 ? scrollOurs / scrollFloor : -1, "<= 1.2x floor",
           scrollFloor > 0 && scrollOurs <= 1.2 * scrollFloor);
    AddRow("bytes: PgDn and PgUp, floor", Format("%.0f B", pageOurs),
           Format("%.0f B floor", pageFloor),
           pageFloor > 0 ? pageOurs / pageFloor : -1, "<= 1.2x floor",
           pageFloor > 0 && pageOurs <= 1.2 * pageFloor);
  }
  AddRow("bytes: all scenarios", Format("%.0f B", oursTotal),
         Format("%.0f B ncurses", cursesTotal),
         cursesTotal > 0 ? oursTotal / cursesTotal : -1, "<= 0.85 x ncurses",
         oursTotal <= 0.85 * cursesTotal);
  // The rows below hold other terminals to xterm-256color's bytes.
  if (term != "xterm-256color") {
    fs::remove_all(drive);
    return;
  }

  // xterm-256color has bce: an answer changes nothing, and it is not
  // asked.
  std::vector<size_t> xtermBlack =
      ReplayOnPty(ourReplay, log.string(), "xterm-256color", PtyAnswers::Black)
          .PerFrame;
  double xtermBlackTotal = 0;
  for (size_t sc = 0; sc < scenarios.size(); ++sc)
    if (scenarios[sc].Name[0] != '(')
      xtermBlackTotal += scenarioBytes(xtermBlack, sc);
  AddRow("bytes: xterm, black answered", Format("%.0f B", xtermBlackTotal),
         Format("%.0f B unanswered", oursTotal),
         oursTotal > 0 ? xtermBlackTotal / oursTotal : -1, "<= unanswered",
         xtermBlack.size() == frames.size() && xtermBlackTotal <= oursTotal);

  // screen has no bce: where its background is black, black is cleared,
  // which holds it to xterm-256color's bytes.
  std::vector<size_t> screenBlack =
      ReplayOnPty(ourReplay, log.string(), "screen", PtyAnswers::Black)
          .PerFrame;
  std::vector<size_t> screenUnknown =
      ReplayOnPty(ourReplay, log.string(), "screen", PtyAnswers::DeviceOnly)
          .PerFrame;
  if (screenBlack.size() != frames.size() ||
      screenUnknown.size() != frames.size()) {
    AddRow("screen bytes", Format("%.0f frames", screenBlack.size()),
           Format("%.0f frames", screenUnknown.size()), -1,
           Format("%.0f frames logged", frames.size()), false);
    fs::remove_all(drive);
    return;
  }
  double blackTotal = 0, unknownTotal = 0;
  for (size_t sc = 0; sc < scenarios.size(); ++sc) {
    if (scenarios[sc].Name[0] == '(') continue;
    double b = scenarioBytes(screenBlack, sc), x = scenarioBytes(ours, sc);
    blackTotal += b;
    unknownTotal += scenarioBytes(screenUnknown, sc);
    // Without ech, coloured blanks cost a byte each on screen: its first
    // editor screen is held to its own floor below instead.
    bool ownFloor = scenarios[sc].Name == "editor first screen";
    AddRow("screen black: " + scenarios[sc].Name, Format("%.0f B", b),
           Format("%.0f B xterm", x), x > 0 ? b / x : -1,
           ownFloor ? "(measures)" : "<= 1.1x xterm", ownFloor || b <= 1.1 * x);
  }
  // The one-line scrolls on tmux-256color and screen (black answered)
  // against the same floor.
  std::vector<size_t> tmux =
      ReplayOnPty(ourReplay, log.string(), "tmux-256color").PerFrame;
  for (auto [name, perFrame] :
       {std::pair{"tmux", &tmux}, std::pair{"screen black", &screenBlack}}) {
    FloorState at;
    double o = 0, f = 0;
    for (size_t i = 1; i < frames.size() && i < perFrame->size(); ++i) {
      size_t floorBytes =
          FloorFrameBytes(frames[i - 1].Model, frames[i].Model, at);
      if (scenarios[owners[i]].Name != "Down through 60 lines" ||
          frames[i].Model.Scrolls != 1)
        continue;
      o += static_cast<double>((*perFrame)[i]);
      f += static_cast<double>(floorBytes);
    }
    AddRow(std::string(name) + ": one-line scrolls", Format("%.0f B", o),
           Format("%.0f B floor", f), f > 0 ? o / f : -1, "<= 1.2x floor",
           perFrame->size() == frames.size() && f > 0 && o <= 1.2 * f);
  }
  // screen has neither ech nor rep: its first editor screen against the
  // floor of its own capabilities (el clears to black, answered).
  {
    FloorState at;
    double o = 0, f = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
      size_t floorBytes =
          FloorFrameBytes(frames[i - 1].Model, frames[i].Model, at, true);
      if (scenarios[owners[i]].Name != "editor first screen") continue;
      o += static_cast<double>(screenBlack[i]);
      f += static_cast<double>(floorBytes);
    }
    AddRow("screen black: editor, floor", Format("%.0f B", o),
           Format("%.0f B floor", f), f > 0 ? o / f : -1, "<= 1.1x floor",
           f > 0 && o <= 1.1 * f);
  }
  AddRow("screen black: all scenarios", Format("%.0f B", blackTotal),
         Format("%.0f B xterm", oursTotal),
         oursTotal > 0 ? blackTotal / oursTotal : -1, "<= 1.1x xterm",
         blackTotal <= 1.1 * oursTotal);
  AddRow("screen unanswered: all", Format("%.0f B", unknownTotal),
         Format("%.0f B xterm", oursTotal),
         oursTotal > 0 ? unknownTotal / oursTotal : -1, "- (black painted)",
         true);
  fs::remove_all(drive);
}

// The start-up wait for the terminal's answers: a replay of no frames
// under TERM=screen, from the fork to its first frame, against the same
// with NO_COLOR, which asks nothing.  Medians of 11 runs.
void MeasureBackgroundQuery() {
  fs::path dir = MakeScratchPath("runplot-bench-query");
  fs::path log = dir / "none.log";
  std::ofstream(log, std::ios::binary).flush();
  const std::string tool = std::string(BENCH_DIR) + "/runplot_frame_replay";
  auto startup = [&](PtyAnswers answers, std::vector<std::string> env) {
    std::vector<double> seconds;
    for (int i = 0; i < 11; ++i)
      seconds.push_back(ReplayOnPty(tool, log.string(), "screen", answers, env)
                            .StartupSeconds);
    return Median(seconds);
  };
  double asking = startup(PtyAnswers::DeviceOnly, {});
  double silent = startup(PtyAnswers::Nothing, {});
  double notAsking = startup(PtyAnswers::Nothing, {"NO_COLOR=1"});
  AddRow("start-up: OSC 11 unanswered", Format("%.1f ms", 1000 * asking),
         Format("%.1f ms not asking", 1000 * notAsking), -1, "<= +50 ms",
         asking - notAsking <= 0.050);
  AddRow("start-up: nothing answered", Format("%.1f ms", 1000 * silent),
         Format("%.1f ms not asking", 1000 * notAsking), -1, "<= +50 ms",
         silent - notAsking <= 0.050);
  fs::remove_all(dir);
}

// --- 3. Search scaling -------------------------------------------------

// A folder of count empty files named by a printf format of their number.
void MakeEmptyFiles(const fs::path& folder, int count, const char* format) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    int fd = open((folder / name).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
  }
}

// A folder of count empty drawings D0000000.DWG...
void MakeDrawings(const fs::path& folder, int count) {
  MakeEmptyFiles(folder, count, "D%07d.DWG");
}

// The search alone on the folder, with work as its current directory.
ChildCommand SearchProbe(const fs::path& folder, const fs::path& work) {
  ChildCommand probe;
  probe.Argv = {std::string(BENCH_DIR) + "/runplot_search_probe",
                folder.string()};
  probe.WorkingDir = work;
  return probe;
}

// A million drawings in the same temporary folder as the smaller ones,
// so that all meet the same file system: the time per name against that
// of 100,000, run in turn.  A folder with too little room for them gives
// a row that says so, and fails.
void MeasureMillionSearch(const fs::path& root) {
  constexpr int Million = 1000000;
  const std::string name = "search 1000000 files, per name";
  const std::string target = "<= 1.2x per name at 100k";
  struct statvfs room;
  bool fits = statvfs(root.c_str(), &room) == 0 &&
              room.f_favail > Million + Million / 10 &&
              static_cast<double>(room.f_bavail) * room.f_frsize > 2e9;
  if (!fits) {
    AddRow(name, "no room in the temporary folder", "-", -1, target, false);
    return;
  }
  fs::path folder = root / "F1000000";
  MakeDrawings(folder, Million);
  fs::path work = root / "W1000000";
  fs::create_directories(work);
  RunsInTurn runs = RunInTurn(SearchProbe(folder, work),
                              SearchProbe(root / "F100000", work), 3);
  double million = Median(Each(runs.First, &ChildUsage::WallSeconds));
  double tenth = Median(Each(runs.Second, &ChildUsage::WallSeconds));
  double ratio = (million / Million) / (tenth / 100000);
  AddRow(name, Format("%.2f us", million / Million * 1e6),
         Format("%.2f us at 100k", tenth / 100000 * 1e6), ratio, target,
         ratio <= 1.2);
  AddRow("search 1000000 files", Format("%.0f ms", million * 1000),
         Format("%.0f ms 100k", tenth * 1000), million / tenth, "(measures)",
         true);
  fs::remove_all(folder);
}

void MeasureSearch() {
  fs::path root = MakeScratchPath("runplot-bench-search");
  const int Sizes[] = {1000, 10000, 100000};
  double oursAt[3] = {}, oursPeak = 0, sortPeak = 0;
  for (int s = 0; s < 3; ++s) {
    int n = Sizes[s];
    fs::path folder = root / ("F" + std::to_string(n));
    MakeDrawings(folder, n);
    fs::path work = root / ("W" + std::to_string(n));
    fs::create_directories(work);
    ChildCommand ls;
    ls.Argv = {"sh", "-c",
               "ls -l --time-style='+%m-%d-%y %H:%M' " + folder.string() +
                   " | LC_ALL=C sort > " + (work / "ls.txt").string()};
    RunsInTurn runs = RunInTurn(SearchProbe(folder, work), ls, 5);
    std::vector<double> ours = Each(runs.First, &ChildUsage::WallSeconds);
    std::vector<double> peaks = Each(runs.First, &ChildUsage::PeakKilobytes);
    std::vector<double> coreutils = Each(runs.Second, &ChildUsage::WallSeconds);
    double o = Median(ours), c = Median(coreutils);
    oursAt[s] = o;
    AddRow("search " + std::to_string(n) + " files",
           Format("%.1f ms", o * 1000), Format("%.1f ms coreutils", c * 1000),
           o / c, "<= 1.0x coreutils", o <= c);
    if (n == 100000) {
      oursPeak = Median(peaks);
      // The same listing sorted by sort(1): the one the built-in DIR
      // makes of the folder (the search deletes its own copy).
      fs::path listing = work / "dir.txt";
      setenv("RUNPLOT_DRIVE_C", folder.c_str(), 1);
      std::ofstream(listing, std::ios::binary) << DirListing("C:\\*.DWG");
      unsetenv("RUNPLOT_DRIVE_C");
      ChildCommand sortCommand;
      sortCommand.Argv = {"sort", listing.string()};
      sortCommand.SetEnv = {"LC_ALL=C"};
      sortPeak = Median(PeaksOf(sortCommand, 3));
    }
  }
  // Long host names, every one with an alias of one stem: the costliest
  // folder for the alias rules.  The 100,000 run in turn with the 8.3
  // names of the same count, so that both meet the same load.
  double longAt[2] = {}, shortAt100k = 0;
  const int LongSizes[] = {10000, 100000};
  for (int s = 0; s < 2; ++s) {
    int n = LongSizes[s];
    fs::path folder = root / ("L" + std::to_string(n));
    MakeEmptyFiles(folder, n, "Drawing of job %07d.dwg");
    fs::path work = root / ("LW" + std::to_string(n));
    fs::create_directories(work);
    if (n == 100000) {
      RunsInTurn runs = RunInTurn(SearchProbe(folder, work),
                                  SearchProbe(root / "F100000", work), 7);
      longAt[s] = Median(Each(runs.First, &ChildUsage::WallSeconds));
      shortAt100k = Median(Each(runs.Second, &ChildUsage::WallSeconds));
      continue;
    }
    std::vector<double> ours;
    for (int run = 0; run < 5; ++run)
      ours.push_back(RunMeasured(SearchProbe(folder, work)).WallSeconds);
    longAt[s] = Median(ours);
  }
  AddRow("search 100000 long names", Format("%.1f ms", longAt[1] * 1000),
         Format("%.1f ms 8.3 names", shortAt100k * 1000),
         longAt[1] / shortAt100k, "<= 1.15x 8.3 names",
         longAt[1] <= 1.15 * shortAt100k);
  AddRow("search long names 100k / 10k", Format("%.1fx", longAt[1] / longAt[0]),
         "10x (linear)", longAt[1] / longAt[0] / 10, "<= 12x",
         longAt[1] <= 12 * longAt[0]);
  AddRow("search time 100k / 10k", Format("%.1fx", oursAt[2] / oursAt[1]),
         "10x (linear)", oursAt[2] / oursAt[1] / 10, "<= 12x",
         oursAt[2] <= 12 * oursAt[1]);
  AddRow("search peak memory 100k", Format("%.0f KiB", oursPeak),
         Format("%.0f KiB sort", sortPeak), oursPeak / sortPeak, "<= 1.5x sort",
         oursPeak <= 1.5 * sortPeak);
  MeasureMillionSearch(root);
  fs::remove_all(root);
}

// --- 3b. Drawing while the search works --------------------------------

// The 100,000-file search on an 80 x 25 pty, drawing as the program
// does, with and without the frames drawn while it works: their CPU
// cost, and how many frames the search drew against the 25 a second
// the pacing allows.  The model changes only at the labels and at each
// record written, so a frame comes only when something new shows.
void MeasureFramePacing() {
  constexpr int Files = 100000;
  fs::path root = MakeScratchPath("runplot-bench-pacing");
  fs::path folder = root / "F";
  MakeDrawings(folder, Files);
  fs::path work = root / "W";
  fs::create_directories(work);
  fs::path log = root / "frames.log";
  auto probe = [&](bool pacing) {
    ChildCommand command = SearchProbe(folder, work);
    command.Argv.push_back("--terminal");
    if (!pacing) command.Argv.push_back("--no-pacing");
    command.OnPty = true;
    command.SetEnv = {"TERM=xterm-256color", "LANG=C.UTF-8",
                      "RUNPLOT_FRAME_LOG=" + log.string()};
    return RunMeasured(command);
  };
  // Runs in pairs, each pair sharing whatever else the machine is doing
  // then; the cost is the median of the pairs' ratios.
  std::vector<double> paced, unpaced, ratios, wall, frames;
  for (int run = 0; run < 11; ++run) {
    unpaced.push_back(probe(false).CpuSeconds);
    ChildUsage usage = probe(true);
    paced.push_back(usage.CpuSeconds);
    ratios.push_back(paced.back() / unpaced.back());
    wall.push_back(usage.WallSeconds);
    double working = 0;
    for (const FrameRecord& frame : ReadFrameLog(log.string()))
      working += frame.Cause == FrameCause::Working;
    frames.push_back(working);
  }
  double cost = Median(ratios);
  double drawn = Median(frames), seconds = Median(wall);
  double allowed = seconds * 1e9 / FrameIntervalNs;
  AddRow("search 100000 files, drawing",
         Format("%.1f ms CPU, ", Median(paced) * 1000) +
             Format("%.0f frames", drawn),
         Format("%.1f ms without frames", Median(unpaced) * 1000), cost,
         "<= 1.03x, 1.." + Format("%.0f frames", allowed + 1),
         cost <= 1.03 && drawn >= 1 && drawn <= allowed + 1);
  fs::remove_all(root);
}

// --- 3c. A slow network folder -----------------------------------------

// The search with 1 ms added to each examination of an entry (a file
// server's round trip), taking its own path or the one forced
// ("serial", "parallel"); the median wall time of runs.
double SlowSearchSeconds(const fs::path& folder, const fs::path& work,
                         const char* path, int runs) {
  std::vector<double> wall;
  for (int run = 0; run < runs; ++run) {
    ChildCommand probe = SearchProbe(folder, work);
    probe.SetEnv = {std::string("LD_PRELOAD=") + RUNPLOT_LATENCY_SHIM};
    if (path != nullptr)
      probe.SetEnv.push_back(std::string("RUNPLOT_EXAMINE=") + path);
    ChildUsage usage = RunMeasured(probe);
    wall.push_back(usage.Status == 0 ? usage.WallSeconds : 1e9);
  }
  return Median(wall);
}

void MeasureSlowFolder() {
  fs::path root = MakeScratchPath("runplot-bench-slow");
  for (int n : {2000, 20000}) {
    fs::path folder = root / ("F" + std::to_string(n));
    MakeDrawings(folder, n);
    fs::path work = root / ("W" + std::to_string(n));
    fs::create_directories(work);
    double ours = SlowSearchSeconds(folder, work, nullptr, 5);
    double serial = SlowSearchSeconds(folder, work, "serial", 3);
    AddRow("slow folder " + std::to_string(n) + " (1 ms each)",
           Format("%.0f ms", ours * 1000),
           Format("%.0f ms serial", serial * 1000), ours / serial,
           "<= 0.2x serial", ours <= 0.2 * serial);
    // The least a pool of that many threads can take: the entries timed
    // one by one, then the rest side by side.
    double limit = (ProbedEntries + static_cast<double>(n - ProbedEntries) /
                                        ExaminationThreads) /
                   1000;
    AddRow("slow folder " + std::to_string(n) + " vs limit",
           Format("%.0f ms", ours * 1000),
           Format("%.0f ms limit", limit * 1000), ours / limit,
           "<= 1.15x limit", ours <= 1.15 * limit);
    // Each examination is a round trip to the server: the stat(2) calls
    // of the search against those of ls -l of the folder.
    long searchStats = -1, lsStats = -1;
    if (SystemCalls(SearchProbe(folder, work), root / "search.strace") > 0)
      searchStats = StatCalls(root / "search.strace");
    ChildCommand ls;
    ls.Argv = {"ls", "-l", folder.string()};
    if (SystemCalls(ls, root / "ls.strace") > 0)
      lsStats = StatCalls(root / "ls.strace");
    AddRow("slow folder " + std::to_string(n) + " examinations",
           Format("%.0f", searchStats), Format("%.0f ls -l", lsStats), -1,
           "<= ls -l + 5",
           searchStats > 0 && lsStats > 0 && searchStats <= lsStats + 5);
  }
  fs::remove_all(root);
}

// Where the pool starts to pay: folders of a few entries, 1 ms each,
// examined side by side against one by one; and on the local disk,
// where the first entries come back fast, what the pool would cost.
void MeasureExaminationThreshold() {
  fs::path root = MakeScratchPath("runplot-bench-threshold");
  for (int n : {1, 2, 4, 8, 16}) {
    fs::path folder = root / ("F" + std::to_string(n));
    MakeDrawings(folder, n);
    fs::path work = root / ("W" + std::to_string(n));
    fs::create_directories(work);
    double parallel = SlowSearchSeconds(folder, work, "parallel", 7);
    double serial = SlowSearchSeconds(folder, work, "serial", 7);
    AddRow("threshold: " + std::to_string(n) + " x 1 ms, parallel",
           Format("%.1f ms", parallel * 1000),
           Format("%.1f ms serial", serial * 1000), parallel / serial,
           "(measures)", true);
  }
  for (int n : {8, 1000}) {
    fs::path folder = root / ("L" + std::to_string(n));
    MakeDrawings(folder, n);
    fs::path work = root / ("M" + std::to_string(n));
    fs::create_directories(work);
    std::vector<double> parallel, serial;
    for (int run = 0; run < 7; ++run)
      for (auto [path, times] :
           {std::pair{"parallel", &parallel}, std::pair{"serial", &serial}}) {
        ChildCommand probe = SearchProbe(folder, work);
        probe.SetEnv = {std::string("RUNPLOT_EXAMINE=") + path};
        times->push_back(RunMeasured(probe).WallSeconds);
      }
    AddRow("threshold: local " + std::to_string(n) + ", parallel",
           Format("%.1f ms", Median(parallel) * 1000),
           Format("%.1f ms serial", Median(serial) * 1000),
           Median(parallel) / Median(serial), "(measures)", true);
  }
  fs::remove_all(root);
}

// --- 4. A whole scripted run -------------------------------------------

void MeasureWholeRun() {
  fs::path drive = MakeDemoCopy();
  fs::path keys = drive / "keys.bin";
  // A key at the introduction, Enter at the folder question, F10 in the
  // editor, a key at the pause, Enter at the plot area, N at the change
  // question.
  std::ofstream(keys, std::ios::binary) << " \r\033[21~ \rN\r";
  ChildCommand trueCommand;
  trueCommand.Argv = {"/bin/true"};
  RunsInTurn runs = RunInTurn(ScriptedRun(drive, keys), trueCommand, 7);
  std::vector<double> ours = Each(runs.First, &ChildUsage::CpuSeconds);
  std::vector<double> peaks = Each(runs.First, &ChildUsage::PeakKilobytes);
  std::vector<double> truth = Each(runs.Second, &ChildUsage::CpuSeconds);
  double beyond = (Median(ours) - Median(truth)) * 1000;
  AddRow("whole scripted run: CPU", Format("%.2f ms beyond true", beyond),
         Format("%.2f ms /bin/true", Median(truth) * 1000), -1, "<= 1.5 ms",
         beyond <= 1.5);
  // On a fresh copy of the drive, as `make run` starts.
  fs::path fresh = MakeDemoCopy();
  fs::copy_file(keys, fresh / "keys.bin");
  long calls =
      SystemCalls(ScriptedRun(fresh, fresh / "keys.bin"), fresh / "strace.txt");
  fs::remove_all(fresh);
  AddRow("whole scripted run: system calls", Format("%.0f", calls), "-", -1,
         "<= 350", calls > 0 && calls <= 350);
  double peak = Median(peaks);
  AddRow("whole scripted run: peak memory", Format("%.0f KiB", peak), "-", -1,
         "< 4096 KiB", peak < 4096);
  fs::remove_all(drive);
}

// Writes bytes to a new file beside path in writes of 1 MiB, on disk
// before it takes path's name, as the program replaces its files.  Not
// one write of it all: a single write of 29 MB takes the kernel up to
// ten times as long here, about every other time, so that the floor
// would hold work no program needs.
void ReplaceWholly(const fs::path& path, const std::string& bytes) {
  constexpr size_t Block = 1024 * 1024;
  fs::path beside = path.string() + ".new";
  int fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (size_t at = 0; at < bytes.size(); at += Block) {
    if (write(fd, bytes.data() + at, std::min(Block, bytes.size() - at)) < 0)
      break;  // the timing shows it
  }
  if (fsync(fd) != 0) {
    // The timing shows it.
  }
  close(fd);
  fs::rename(beside, path);
}

// Reads the names of the folder's entries, as a listing of it must.
void ReadFolderNames(const fs::path& folder) {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return;
  size_t bytes = 0;
  while (const struct dirent* entry = readdir(entries))
    bytes += std::strlen(entry->d_name);
  closedir(entries);
  if (bytes == 0) std::fprintf(stderr, "%s: no entries\n", folder.c_str());
}

// The whole scripted run on a folder of 100,000 drawings, against the
// search of the same folder alone (the probe), and against a floor: that
// search and then the run's list and batch file written whole, in large
// writes.  Medians of runs taken in turn.
void MeasureLargeWholeRun() {
  constexpr int Drawings = 100000;
  fs::path drive = MakeScratchPath("runplot-bench-large-run");
  fs::path folder = drive / "ACAD" / "DWGS";
  MakeDrawings(folder, Drawings);
  fs::path keys = drive / "keys.bin";
  std::ofstream(keys, std::ios::binary) << " \r\033[21~ \rN\r";
  fs::path work = drive / "W";
  fs::create_directories(work);
  std::vector<double> whole, search, writes, readings;
  std::string que, batch;
  for (int run = 0; run < 5; ++run) {
    ChildUsage usage = RunMeasured(ScriptedRun(drive, keys));
    whole.push_back(usage.Status == 0 ? usage.WallSeconds : 1e9);
    search.push_back(RunMeasured(SearchProbe(folder, work)).WallSeconds);
    if (run == 0) {
      que = FileBytes(drive / "QUE");
      batch = FileBytes(folder / "PRT.BAT");
    }
    auto start = std::chrono::steady_clock::now();
    ReplaceWholly(work / "QUE.FLR", que);
    ReplaceWholly(work / "PRT.FLR", batch);
    writes.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count());
    start = std::chrono::steady_clock::now();
    ReadFolderNames(folder);
    readings.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count());
  }
  double w = Median(whole), s = Median(search), f = s + Median(writes);
  AddRow("whole run 100000 drawings", Format("%.0f ms", w * 1000),
         Format("%.0f ms search alone", s * 1000), w / s, "<= 1.3x search",
         w <= 1.3 * s);
  AddRow("whole run 100000, floor", Format("%.0f ms", w * 1000),
         Format("%.0f ms search + writes", f * 1000), w / f, "<= 1.2x floor",
         w <= 1.2 * f);
  // Besides its search the run reads the folder twice: the batch file's
  // check against the folder as it is now, and the script's stage, which
  // keeps nothing from the stage before its pause.
  double r = f + 2 * Median(readings);
  AddRow("whole run 100000, floor + reads", Format("%.0f ms", w * 1000),
         Format("%.0f ms floor + 2 readings", r * 1000), w / r, "(measures)",
         true);
  fs::remove_all(drive);
}

// --- 5. Input floods ----------------------------------------------------

// Peak memory when far more keys come than the program can use, against
// a whole scripted run's; and how soon a key held down at a refusal is
// worked off once it is released.
void MeasureInputFlood() {
  fs::path drive = MakeDemoCopy();
  fs::path keys = drive / "keys.bin";
  std::ofstream(keys, std::ios::binary) << " \r\033[21~ \rN\r";
  std::vector<double> ordinary = PeaksOf(ScriptedRun(drive, keys), 3);
  // 16 MiB of answer to the folder question: the entry takes 255
  // characters, the search then fails and the run ends.
  std::ofstream(keys, std::ios::binary)
      << " " << std::string(16 << 20, 'A') << "\r";
  std::vector<double> typed = PeaksOf(ScriptedRun(drive, keys), 3);
  // Input that never ends, for two seconds.
  ChildCommand zeros = ScriptedRun(drive, "/dev/zero");
  zeros.Argv.insert(zeros.Argv.begin(), {"timeout", "-s", "TERM", "2"});
  std::vector<double> endless = PeaksOf(zeros, 3);
  // A command-tail list of 600 names and then a 1 GiB hole: the pool
  // takes 499 lines, the rest (the hole's NULs one empty line) are
  // counted at the load and copied from the file at the save.
  std::vector<double> sparse;
  std::ofstream(keys, std::ios::binary) << " \r\033[21~ \rN\r";
  ChildCommand longList = ScriptedRun(drive, keys);
  longList.Argv.push_back("LIST.TXT");
  for (int run = 0; run < 3; ++run) {
    std::string names;
    for (int n = 1; n <= 600; ++n) names += "D" + std::to_string(n) + "\r\n";
    WriteBytes(drive / "LIST.TXT", names);
    fs::resize_file(drive / "LIST.TXT",
                    (std::uintmax_t{1} << 30) + names.size());
    ChildUsage usage = RunMeasured(longList);
    sparse.push_back(
        usage.Status == 0 ? static_cast<double>(usage.PeakKilobytes) : 1e12);
  }
  // 1 MiB typed on a terminal without paste markers: an A for the
  // introduction, the rest at the folder question, then Enter now and
  // then (the error report waits for a key too).
  ChildCommand typing = ScriptedRun(drive, "/dev/null");
  typing.OnPty = true;
  typing.SetEnv.push_back("TERM=xterm-256color");
  typing.PtyTyping = "A";
  typing.PtyTypingTimes = 1 << 20;
  typing.PtyNudge = "\r";
  std::vector<double> typedOnPty = PeaksOf(typing, 3);
  double base = Median(ordinary);
  for (auto [name, peaks] :
       {std::pair{"flood: 16 MiB piped answer", Median(typed)},
        std::pair{"flood: /dev/zero for 2 s", Median(endless)},
        std::pair{"flood: 1 GiB sparse list file", Median(sparse)},
        std::pair{"flood: 1 MiB typed on a pty", Median(typedOnPty)}}) {
    AddRow(name, Format("%.0f KiB peak", peaks),
           Format("%.0f KiB scripted run", base), peaks / base,
           "<= 1.25x scripted run", peaks <= 1.25 * base);
  }
  fs::remove_all(drive);

  // Up held at the top of the list for 5 s (each one refused with two
  // tones), then Esc: the time from the release to the program's end.
  fs::path empty = MakeScratchPath("runplot-bench-held");
  fs::create_directories(empty / "ACAD" / "DWGS");
  RunOptions options;
  options.WorkingDir = empty;
  options.Env = {{"RUNPLOT_DRIVE_C", empty.string()}};
  TmuxRun run = StartRun(options);
  WaitForIntro(run);
  SendKeys(run, {"Space"});
  WaitForFolderQuestion(run);
  SendKeys(run, {"Enter"});
  WaitForEditor(run);
  using Clock = std::chrono::steady_clock;
  int held = 0;
  for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;
       ++held) {
    SendKeys(run, {"Up"});
    Sleep(1.0 / 30);
  }
  SendKeys(run, {"Escape"});
  auto released = Clock::now();
  while (!fs::exists(run.StatusFile) &&
         Clock::now() - released < std::chrono::seconds(60))
    Sleep(0.005);
  double seconds =
      std::chrono::duration<double>(Clock::now() - released).count();
  AddRow("held key: Esc after release",
         Format("%.2f s", seconds) + Format(" (%.0f keys)", held), "-", -1,
         "< 2 s", seconds < 2);
  StopRun(run);
  fs::remove_all(empty);
}

// --- 5b. Ctrl+C while the search works --------------------------------

// The search of 100,000 local drawings in tmux, Ctrl+C typed once it
// shows "Searching......": the time until *Break* shows, over 7 runs.
void MeasureBreakWhileWorking() {
  fs::path drive = MakeScratchPath("runplot-bench-break");
  MakeDrawings(drive / "ACAD" / "DWGS", 100000);
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (int round = 0; round < 7; ++round) {
    fs::remove(drive / "QUE");
    RunOptions options;
    options.WorkingDir = drive;
    options.Env = {{"RUNPLOT_DRIVE_C", drive.string()}};
    TmuxRun run = StartRun(options);
    WaitForIntro(run);
    SendKeys(run, {"Space"});
    WaitForFolderQuestion(run);
    SendKeys(run, {"Enter"});
    WaitForText(run, "Searching......");
    SendKeys(run, {"C-c"});
    auto typed = Clock::now();
    bool shown = false;
    while (!shown && Clock::now() - typed < std::chrono::seconds(10)) {
      for (const std::string& row : Capture(run))
        shown |= row.find("*Break*") != std::string::npos;
    }
    times.push_back(
        shown ? std::chrono::duration<double>(Clock::now() - typed).count()
              : 1e9);
    StopRun(run);
  }
  double median = Median(times);
  AddRow("Ctrl+C in the search: report", Format("%.0f ms", median * 1000), "-",
         -1, "< 100 ms", median < 0.1);
  fs::remove_all(drive);
}

// --- 6. Tones without a speaker ---------------------------------------

// A scripted run with its output in a file sounds nothing: 40 refused
// keys (Up on the first line, two tones each) against the same run
// without them.
void MeasureSilentTones() {
  fs::path drive = MakeDemoCopy();
  fs::path plain = drive / "plain.keys", refused = drive / "refused.keys";
  std::string ups;
  for (int i = 0; i < 40; ++i) ups += "\033[A";
  std::ofstream(plain, std::ios::binary) << " \r\033[21~ \rN\r";
  std::ofstream(refused, std::ios::binary) << " \r" << ups << "\033[21~ \rN\r";
  RunsInTurn runs =
      RunInTurn(ScriptedRun(drive, plain), ScriptedRun(drive, refused), 7);
  std::vector<double> without = Each(runs.First, &ChildUsage::WallSeconds);
  std::vector<double> with = Each(runs.Second, &ChildUsage::WallSeconds);
  double beyond = Median(with) - Median(without);
  AddRow("tones: 40 refused keys piped",
         Format("%.3f s", Median(with)) + Format(" (%+.3f s)", beyond),
         Format("%.3f s without them", Median(without)), -1, "<= +0.1 s",
         beyond <= 0.1);
  fs::remove_all(drive);
}

void PrintTable() {
  std::printf("\n%-34s %-22s %-24s %-6s %-30s %s\n", "scenario", "ours",
              "reference", "ratio", "target", "holds");
  std::printf("%s\n", std::string(124, '-').c_str());
  int failed = 0;
  for (const Row& row : Rows) {
    std::printf("%-34s %-22s %-24s %-6s %-30s %s\n", row.Scenario.c_str(),
                row.Ours.c_str(), row.Reference.c_str(), row.Ratio.c_str(),
                row.Target.c_str(), row.Holds ? "yes" : "NO");
    failed += !row.Holds;
  }
  std::printf("\n%zu measurements, %d targets not held\n", Rows.size(), failed);
}

}  // namespace

// BENCH_ONLY=run,large,search,slow,threshold,pacing,bytes,query,waiting,
// flood,break,
// tones picks some of the measurements; the threshold rows come only
// when asked for.
bool Wanted(const char* name) {
  const char* only = std::getenv("BENCH_ONLY");
  return !only || std::strstr(only, name) != nullptr;
}

int main() {
  std::printf("runplot benchmarks (medians of repeated runs)\n");
  if (Wanted("run")) MeasureWholeRun();
  if (Wanted("search")) MeasureSearch();
  if (Wanted("slow")) MeasureSlowFolder();
  if (std::getenv("BENCH_ONLY") && Wanted("threshold"))
    MeasureExaminationThreshold();
  if (Wanted("pacing")) MeasureFramePacing();
  if (Wanted("bytes")) MeasureTerminalBytes();
  if (Wanted("query")) MeasureBackgroundQuery();
  if (Wanted("waiting")) MeasureWaiting();
  if (Wanted("flood")) MeasureInputFlood();
  if (Wanted("break")) MeasureBreakWhileWorking();
  if (Wanted("tones")) MeasureSilentTones();
  // Last: reading its large files leaves this process bigger, which the
  // peak memory of a child counts until it starts its program.
  if (Wanted("large")) MeasureLargeWholeRun();
  PrintTable();
  return 0;
}

// `make bench`: measures the program against the best a user could pick
// instead and against the physical floor, side by side in one run, and
// prints one table.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/measure.h"
#include "console/dos/dir_command.h"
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

// Runs a frame replayer on a pty at 80 x 25 and returns the bytes it
// wrote for every frame, start-up left out.
// With BENCH_DUMP_DIR set, each frame's bytes also go to
// DIR/<tool>-<frame>.bin, for comparing the two replays by eye.
std::vector<size_t> ReplayOnPty(const std::string& tool,
                                const std::string& log) {
  const char* dumpDir = std::getenv("BENCH_DUMP_DIR");
  std::string captured;
  int toParent[2], toChild[2];
  if (pipe(toParent) != 0 || pipe(toChild) != 0) return {};
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    dup2(toParent[1], 3);
    dup2(toChild[0], 4);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    execl(tool.c_str(), tool.c_str(), log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toParent[1]);
  close(toChild[0]);
  std::vector<size_t> perFrame;
  size_t current = 0;
  bool startedUp = false;
  char buffer[65536];
  auto drain = [&](int timeoutMs) {
    pollfd in{master, POLLIN, 0};
    while (poll(&in, 1, timeoutMs) > 0 && (in.revents & POLLIN)) {
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      current += static_cast<size_t>(got);
      if (dumpDir) captured.append(buffer, static_cast<size_t>(got));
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
      drain(20);
      if (startedUp) {
        if (dumpDir) {
          char name[32];
          std::snprintf(name, sizeof name, "-%03zu.bin", perFrame.size());
          std::ofstream(
              fs::path(dumpDir) / (fs::path(tool).filename().string() + name),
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
  return perFrame;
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
  // (the introduction: no key yet).  The last frame, recorded at the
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
  std::vector<size_t> ours = ReplayOnPty(
      std::string(BENCH_DIR) + "/runplot_frame_replay", log.string());
  std::vector<size_t> curses = ReplayOnPty(
      std::string(BENCH_DIR) + "/ncurses_frame_replay", log.string());
  std::vector<size_t> floor = FloorBytes(frames);
  // Every stage of the scripted run ends within a frame interval, so the
  // run draws only at its waits, as it did before frames were drawn
  // while working.
  size_t working = 0;
  for (const FrameRecord& frame : frames)
    working += frame.Cause == FrameCause::Working;
  if (working > 0)
    AddRow("bytes: frames while working", Format("%.0f", working), "-", -1, "0",
           false);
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
  double oursTotal = 0, cursesTotal = 0;
  for (size_t sc = 0; sc < scenarios.size(); ++sc) {
    if (scenarios[sc].Name[0] == '(') continue;
    double o = 0, c = 0, f = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      size_t owner = 0;
      if (i + 1 == frames.size()) {
        owner = scenarios.size() - 1;
      } else {
        while (owner + 1 < lastKey.size() &&
               frames[i].KeysDelivered > lastKey[owner])
          ++owner;
      }
      if (owner != sc) continue;
      o += ours[i];
      c += curses[i];
      f += floor[i];
    }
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
  AddRow("bytes: all scenarios", Format("%.0f B", oursTotal),
         Format("%.0f B ncurses", cursesTotal),
         cursesTotal > 0 ? oursTotal / cursesTotal : -1, "<= 0.85 x ncurses",
         oursTotal <= 0.85 * cursesTotal);
  fs::remove_all(drive);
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

void MeasureSearch() {
  fs::path root = MakeScratchPath("runplot-bench-search");
  const int Sizes[] = {1000, 10000, 100000};
  double oursAt[3] = {}, oursPeak = 0, sortPeak = 0;
  for (int s = 0; s < 3; ++s) {
    int n = Sizes[s];
    fs::path folder = root / ("F" + std::to_string(n));
    MakeEmptyFiles(folder, n, "D%07d.DWG");
    fs::path work = root / ("W" + std::to_string(n));
    fs::create_directories(work);
    std::vector<double> ours, coreutils, peaks;
    for (int run = 0; run < 5; ++run) {
      ChildCommand probe;
      probe.Argv = {std::string(BENCH_DIR) + "/runplot_search_probe",
                    folder.string()};
      probe.WorkingDir = work;
      ChildUsage o = RunMeasured(probe);
      ours.push_back(o.WallSeconds);
      peaks.push_back(static_cast<double>(o.PeakKilobytes));
      ChildCommand ls;
      ls.Argv = {"sh", "-c",
                 "ls -l --time-style='+%m-%d-%y %H:%M' " + folder.string() +
                     " | LC_ALL=C sort > " + (work / "ls.txt").string()};
      coreutils.push_back(RunMeasured(ls).WallSeconds);
    }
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
      std::vector<double> sortPeaks;
      for (int run = 0; run < 3; ++run)
        sortPeaks.push_back(
            static_cast<double>(RunMeasured(sortCommand).PeakKilobytes));
      sortPeak = Median(sortPeaks);
    }
  }
  // Long host names, every one with an alias of one stem: the costliest
  // folder for the alias rules.
  double longAt[2] = {};
  const int LongSizes[] = {10000, 100000};
  for (int s = 0; s < 2; ++s) {
    int n = LongSizes[s];
    fs::path folder = root / ("L" + std::to_string(n));
    MakeEmptyFiles(folder, n, "Drawing of job %07d.dwg");
    fs::path work = root / ("LW" + std::to_string(n));
    fs::create_directories(work);
    std::vector<double> ours;
    for (int run = 0; run < 5; ++run) {
      ChildCommand probe;
      probe.Argv = {std::string(BENCH_DIR) + "/runplot_search_probe",
                    folder.string()};
      probe.WorkingDir = work;
      ours.push_back(RunMeasured(probe).WallSeconds);
    }
    longAt[s] = Median(ours);
  }
  AddRow("search 100000 long names", Format("%.1f ms", longAt[1] * 1000),
         Format("%.1f ms 8.3 names", oursAt[2] * 1000), longAt[1] / oursAt[2],
         "<= 1.5x 8.3 names", longAt[1] <= 1.5 * oursAt[2]);
  AddRow("search long names 100k / 10k", Format("%.1fx", longAt[1] / longAt[0]),
         "10x (linear)", longAt[1] / longAt[0] / 10, "<= 12x",
         longAt[1] <= 12 * longAt[0]);
  AddRow("search time 100k / 10k", Format("%.1fx", oursAt[2] / oursAt[1]),
         "10x (linear)", oursAt[2] / oursAt[1] / 10, "<= 12x",
         oursAt[2] <= 12 * oursAt[1]);
  AddRow("search peak memory 100k", Format("%.0f KiB", oursPeak),
         Format("%.0f KiB sort", sortPeak), oursPeak / sortPeak, "<= 1.5x sort",
         oursPeak <= 1.5 * sortPeak);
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
  fs::create_directories(folder);
  for (int i = 0; i < Files; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "D%07d.DWG", i);
    close(open((folder / name).c_str(), O_WRONLY | O_CREAT, 0644));
  }
  fs::path work = root / "W";
  fs::create_directories(work);
  fs::path log = root / "frames.log";
  auto probe = [&](bool pacing) {
    ChildCommand command;
    command.Argv = {std::string(BENCH_DIR) + "/runplot_search_probe",
                    folder.string(), "--terminal"};
    if (!pacing) command.Argv.push_back("--no-pacing");
    command.WorkingDir = work;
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

// --- 4. A whole scripted run -------------------------------------------

void MeasureWholeRun() {
  fs::path drive = MakeDemoCopy();
  fs::path keys = drive / "keys.bin";
  // A key at the introduction, Enter at the folder question, F10 in the
  // editor, a key at the pause, Enter at the plot area, N at the change
  // question.
  std::ofstream(keys, std::ios::binary) << " \r\033[21~ \rN\r";
  std::vector<double> ours, truth, peaks;
  for (int run = 0; run < 7; ++run) {
    ChildUsage o = RunMeasured(ScriptedRun(drive, keys));
    ours.push_back(o.CpuSeconds);
    peaks.push_back(static_cast<double>(o.PeakKilobytes));
    ChildCommand trueCommand;
    trueCommand.Argv = {"/bin/true"};
    truth.push_back(RunMeasured(trueCommand).CpuSeconds);
  }
  double beyond = (Median(ours) - Median(truth)) * 1000;
  AddRow("whole scripted run: CPU", Format("%.2f ms beyond true", beyond),
         Format("%.2f ms /bin/true", Median(truth) * 1000), -1, "< 20 ms",
         beyond < 20);
  double peak = Median(peaks);
  AddRow("whole scripted run: peak memory", Format("%.0f KiB", peak), "-", -1,
         "< 4096 KiB", peak < 4096);
  fs::remove_all(drive);
}

// --- 5. Input floods ----------------------------------------------------

// Peak memory when far more keys come than the program can use, against
// a whole scripted run's; and how soon a key held down at a refusal is
// worked off once it is released.
void MeasureInputFlood() {
  fs::path drive = MakeDemoCopy();
  fs::path keys = drive / "keys.bin";
  std::vector<double> ordinary, typed, endless;
  std::ofstream(keys, std::ios::binary) << " \r\033[21~ \rN\r";
  for (int run = 0; run < 3; ++run)
    ordinary.push_back(static_cast<double>(
        RunMeasured(ScriptedRun(drive, keys)).PeakKilobytes));
  // 16 MiB of answer to the folder question: the entry takes 255
  // characters, the search then fails and the run ends.
  std::ofstream(keys, std::ios::binary)
      << " " << std::string(16 << 20, 'A') << "\r";
  for (int run = 0; run < 3; ++run)
    typed.push_back(static_cast<double>(
        RunMeasured(ScriptedRun(drive, keys)).PeakKilobytes));
  // Input that never ends, for two seconds.
  ChildCommand zeros = ScriptedRun(drive, "/dev/zero");
  zeros.Argv.insert(zeros.Argv.begin(), {"timeout", "-s", "TERM", "2"});
  for (int run = 0; run < 3; ++run)
    endless.push_back(static_cast<double>(RunMeasured(zeros).PeakKilobytes));
  double base = Median(ordinary);
  for (auto [name, peaks] :
       {std::pair{"flood: 16 MiB piped answer", Median(typed)},
        std::pair{"flood: /dev/zero for 2 s", Median(endless)}}) {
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

// BENCH_ONLY=run,search,pacing,bytes,waiting,flood picks some of the
// measurements.
bool Wanted(const char* name) {
  const char* only = std::getenv("BENCH_ONLY");
  return !only || std::strstr(only, name) != nullptr;
}

int main() {
  std::printf("runplot benchmarks (medians of repeated runs)\n");
  if (Wanted("run")) MeasureWholeRun();
  if (Wanted("search")) MeasureSearch();
  if (Wanted("pacing")) MeasureFramePacing();
  if (Wanted("bytes")) MeasureTerminalBytes();
  if (Wanted("waiting")) MeasureWaiting();
  if (Wanted("flood")) MeasureInputFlood();
  PrintTable();
  return 0;
}

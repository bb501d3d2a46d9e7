// `make plot-demo`: the whole loop, from the folder to the plot, on a
// fresh copy of the demo drive.  runplot prepares the run with scripted
// keys, its drives found in a scratch HOME's DOSBox configuration; then
// Debian's DOSBox, headless, runs RX1 PRT with the stand-ins of
// dos_standins.h on the DOS PATH, and the demo prints what each CAD call
// received and whether STOP2 ran after it.
//
// Usage: runplot_plot_demo RUNPLOT SOURCE_DIR WORK_DIR
// Status 0 when every drawing of PRT.BAT was plotted and followed by
// STOP2; 1 otherwise, and when DOSBox is not installed.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "demo/dos_standins.h"

namespace {

namespace fs = std::filesystem;

// The keys of a run with the defaults: a key at the introduction, Enter
// at the folder question, F10 in the editor, a key at the pause, Enter
// at the plot area, N at the change question.
constexpr std::string_view DemoKeys = " \r\033[21~ \rN\r";

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a CR LF (or LF) text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The exit status of a shell command, -1 when it did not end normally.
int Run(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "plot-demo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: runplot_plot_demo RUNPLOT SOURCE WORK");
  const fs::path runplot = fs::absolute(argv[1]);
  const fs::path source = argv[2];
  const fs::path work = fs::absolute(argv[3]);
  if (Run("command -v dosbox >/dev/null 2>&1") != 0)
    return Fail(
        "DOSBox is not installed; install Debian's dosbox (as root: "
        "apt-get install dosbox) and run make plot-demo again");

  // A fresh drive C:, the stand-ins in C:\PLOT, and a HOME whose DOSBox
  // configuration mounts the drive and puts C:\PLOT on the DOS PATH.
  std::error_code error;
  fs::remove_all(work, error);
  const fs::path drive = work / "C";
  const fs::path home = work / "home";
  fs::create_directories(drive / "PLOT", error);
  fs::create_directories(home / ".dosbox", error);
  fs::copy(source / "demo" / "C", drive, fs::copy_options::recursive, error);
  if (error) return Fail("cannot copy the demo drive: " + error.message());
  std::string conf =
      "[sdl]\noutput=surface\n[mixer]\nnosound=true\n"
      "[speaker]\npcspeaker=false\n[autoexec]\nmount c \"" +
      drive.string() + "\"\npath z:\\;c:\\plot\nc:\n";
  if (!WriteFile(home / ".dosbox" / "dosbox-0.74-3.conf", conf) ||
      !WriteFile(drive / "PLOT" / "RX1.BAT", Rx1Bat) ||
      !WriteFile(drive / "PLOT" / "ACAD.COM", AcadCom) ||
      !WriteFile(drive / "PLOT" / "STOP2.COM", Stop2RecordingCom) ||
      !WriteFile(work / "keys", DemoKeys))
    return Fail("cannot write the files of the demo in " + work.string());

  // runplot, as a user starts it in a folder without a dosbox.conf: the
  // drives come from the user's DOSBox configuration.
  std::string environment =
      "cd " + Quote(work.string()) +
      " && env -u DRAWINGS -u COMSPEC -u RUNPLOT_DOSBOX_CONF -u "
      "RUNPLOT_DRIVE_C -u RUNPLOT_DOS_NAMES HOME=" +
      Quote(home.string()) + " ";
  int status = Run(environment + "TERM=dumb " + Quote(runplot.string()) +
                   " < keys > screen.txt 2> runplot.err");
  std::fputs(ReadFile(work / "runplot.err").c_str(), stdout);
  if (status != 0)
    return Fail("runplot ended with status " + std::to_string(status) +
                "; its last screen is in " + (work / "screen.txt").string());
  const fs::path batch = drive / "ACAD" / "DWGS" / "PRT.BAT";
  std::printf("plot-demo: runplot wrote %s\n", batch.string().c_str());

  // DOSBox, started there without options, reads the same file; the
  // commands are those typed at its prompt (CALL, so that exit follows).
  status = Run(environment +
               "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 120 "
               "dosbox -c 'CD \\ACAD\\DWGS' -c 'CALL RX1 PRT' -c exit "
               "> dosbox.log 2>&1");
  if (status != 0)
    return Fail("DOSBox ended with status " + std::to_string(status) +
                "; see " + (work / "dosbox.log").string());
  std::printf("plot-demo: DOSBox ran RX1 PRT in C:\\ACAD\\DWGS:\n");

  // Each ACAD line of PRT.BAT must have reached the CAD program, and
  // STOP2 must have run after it.
  std::vector<std::string> received = Lines(ReadFile(drive / "ARGS.TXT"));
  size_t next = 0;
  bool whole = true;
  for (const std::string& line : Lines(ReadFile(batch))) {
    if (!line.starts_with("ACAD ")) continue;
    std::string expected = line.substr(4);
    bool got = next < received.size() && received[next] == expected;
    bool stopped =
        got && next + 1 < received.size() && received[next + 1] == "STOP2";
    if (got) next += stopped ? 2 : 1;
    std::printf("  ACAD received \"%s\"%s\n", expected.substr(1).c_str(),
                !got      ? ": NOT RUN"
                : stopped ? ", then STOP2 ran"
                          : ", but STOP2 did not run");
    whole &= got && stopped;
  }
  if (next == 0) whole = false;
  if (!whole) return Fail("the plot run is not whole");
  return 0;
}

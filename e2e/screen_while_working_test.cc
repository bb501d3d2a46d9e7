// The screen while the program works: long work (a large folder, a
// listing or a list that arrives slowly) shows its labels and counts as
// it goes, not only when the program next waits for a key.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_steps.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Screen = std::vector<std::string>;

// Captures the pane as fast as tmux answers until some row holds the
// text; returns every screen seen on the way, in order, repeats left
// out.  The screen with the text is the last one.
std::vector<Screen> ScreensUntil(const TmuxRun& run, std::string_view text,
                                 int timeoutMs = 30000) {
  std::vector<Screen> screens;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    Screen screen = Capture(run);
    if (screens.empty() || screens.back() != screen) screens.push_back(screen);
    for (const std::string& row : screen)
      if (row.find(text) != std::string::npos) return screens;
  }
  ADD_FAILURE() << "never showed \"" << text << "\"";
  return screens;
}

bool Shows(const Screen& screen, int row, std::string_view text) {
  return RowOf(screen, row) == text;
}

// A drive in memory where the machine has one: a folder of 150,000
// files is made and removed in well under a second there.
ScratchFolder FastScratchDrive() {
  fs::path base = "/dev/shm";
  if (access(base.c_str(), W_OK | X_OK) != 0) base = fs::temp_directory_path();
  std::string pattern = (base / "runplot-drive-XXXXXX").string();
  return ScratchFolder(mkdtemp(pattern.data()));
}

void MakeEmptyDrawings(const fs::path& folder, int count) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "D%07d.DWG", i);
    int fd =
        open((folder / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name;
    close(fd);
  }
}

// Feeds a FIFO slowly, as a slow network folder would deliver a file:
// each piece after a pause.  Stops early when the object ends.
class SlowWriter {
 public:
  SlowWriter(fs::path fifo, std::vector<std::string> pieces, int pauseMs)
      : Thread([this, fifo, pieces, pauseMs] { Feed(fifo, pieces, pauseMs); }) {
  }
  ~SlowWriter() {
    Stop = true;
    Thread.join();
  }

 private:
  bool Pause(int ms) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!Stop && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !Stop;
  }

  void Feed(const fs::path& fifo, const std::vector<std::string>& pieces,
            int pauseMs) {
    // Without O_NONBLOCK the open would wait for a reader that may never
    // come; with it, it fails until the program opens the FIFO.
    int fd = -1;
    while (fd < 0 && Pause(5))
      fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    fcntl(fd, F_SETFL, 0);
    for (const std::string& piece : pieces) {
      if (!Pause(pauseMs)) break;
      if (write(fd, piece.data(), piece.size()) !=
          static_cast<ssize_t>(piece.size()))
        break;
    }
    close(fd);
  }

  std::atomic<bool> Stop = false;
  std::thread Thread;
};

TEST(ScreenWhileWorking, SearchLabelsShowWhileALargeFolderIsListed) {
  ScratchFolder drive = FastScratchDrive();
  MakeEmptyDrawings(drive.Path / "ACAD" / "DWGS", 150000);
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));

  std::vector<Screen> screens = ScreensUntil(run, "SAVE AND EXIT");
  bool searching = false;
  for (size_t i = 0; i + 1 < screens.size(); ++i) {
    searching =
        searching ||
        (Shows(screens[i], 4, "  Search C:\\ACAD\\DWGS for .DWG Files") &&
         RowOf(screens[i], 6).starts_with("  Searching......"));
  }
  EXPECT_TRUE(searching) << "the labels never showed before the editor, in "
                         << screens.size() << " screens";
}

TEST(ScreenWhileWorking, SearchLabelsShowWhileTheListingArrivesSlowly) {
  ScratchFolder drive = ScratchDrive({});
  // Stands in for COMMAND.COM: the listing comes through a FIFO, a line
  // every 300 ms, and a plain TMP takes the FIFO's place before the end,
  // for the search to delete.
  fs::path shell = drive.Path / "slow-shell";
  PutFile(shell,
          "#!/bin/sh\n"
          "mkfifo TMP || exit 1\n"
          "(\n"
          "  for name in ALPHA BETA GAMMA DELTA; do\n"
          "    printf '%-8s DWG         1 12-22-26   3:15p\\r\\n' \"$name\"\n"
          "    sleep 0.3\n"
          "  done\n"
          "  rm -f TMP; : > TMP\n"
          ") > TMP 2>/dev/null &\n");
  chmod(shell.c_str(), 0755);
  TmuxRun run = StartOnDrive(drive.Path, {}, {{"COMSPEC", shell.string()}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));

  std::vector<Screen> screens = ScreensUntil(run, "SAVE AND EXIT");
  bool writing = false;
  for (size_t i = 0; i + 1 < screens.size(); ++i)
    writing = writing || Shows(screens[i], 6,
                               "  Searching...... Sorting...... Writing......");
  EXPECT_TRUE(writing) << "the labels never showed while the listing arrived";
  EXPECT_EQ(FileBytes(drive.Path / "QUE"),
            "ALPHA   \r\nBETA    \r\nGAMMA   \r\nDELTA   \r\n");
  EXPECT_FALSE(fs::exists(drive.Path / "TMP"));
}

TEST(ScreenWhileWorking, TotalFoundCountsUpWhileTheListArrivesSlowly) {
  ScratchFolder drive = ScratchDrive(
      {{"ACAD/DWGS/PLAN1.DWG", "AC1009\r\n"}, {"JOBS", "PLAN1\r\n"}});
  // The editor works on JOBS, so the batch file is made from QUE as the
  // search left it; while the editor waits, QUE becomes a FIFO fed one
  // record every 400 ms.
  TmuxRun run = StartOnDrive(drive.Path, {"JOBS"});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "SAVE AND EXIT"));
  fs::remove(drive.Path / "QUE");
  ASSERT_EQ(mkfifo((drive.Path / "QUE").c_str(), 0644), 0);
  SlowWriter writer(
      drive.Path / "QUE",
      {"ONE     \r\n", "TWO     \r\n", "THREE   \r\n", "FOUR    \r\n"}, 400);
  SendKeys(run, {"F10"});

  std::vector<Screen> screens = ScreensUntil(run, "Type Any Key To Continue");
  std::vector<std::string> counts;
  for (const Screen& screen : screens) {
    std::string row = RowOf(screen, 5);
    if (row.starts_with("  Total Found =") &&
        (counts.empty() || counts.back() != row))
      counts.push_back(row);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{
                        "  Total Found =  1", "  Total Found =  2",
                        "  Total Found =  3", "  Total Found =  4"}));
  std::string batch = FileBytes(drive.Path / "ACAD" / "DWGS" / "PRT.BAT");
  EXPECT_NE(batch.find("ACAD C:\\ACAD\\DWGS\\FOUR RX-1\r\n"),
            std::string::npos);
}

}  // namespace

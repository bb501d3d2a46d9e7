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

TEST(ScreenWhileWorking, SearchLabelsShowWhileALargeFolderIsListed) {
  ScratchFolder drive = FastScratchDrive();
  MakeEmptyDrawings(drive.Path / "ACAD" / "DWGS", 150000);
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));

  std::vector<Screen> screens = ScreensUntil(run, ScreenMark::EditorLegend);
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
  // Stands in for COMMAND.COM and writes the listing at once; the
  // listing then reads as from a slow network folder, a line every
  // 300 ms.
  const std::string line = "%-8s DWG         1 12-22-26   3:15p\\r\\n";
  fs::path shell = drive.Path / "quick-shell";
  WriteBytes(shell,
             "#!/bin/sh\n"
             "for name in ALPHA BETA GAMMA DELTA; do\n"
             "  printf '" +
                 line +
                 "' \"$name\"\n"
                 "done > TMP\n");
  chmod(shell.c_str(), 0755);
  TmuxRun run = StartOnDrive(drive.Path, {},
                             {{"COMSPEC", shell.string()},
                              {"LD_PRELOAD", RUNPLOT_FAULT_SHIM},
                              {"RUNPLOT_FAULT_FILE", "TMP"},
                              {"RUNPLOT_SLOW_READ", "300,39"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));

  std::vector<Screen> screens = ScreensUntil(run, ScreenMark::EditorLegend);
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
  // The editor works on JOBS, so the batch file is made from QUE as it
  // stands; while the editor waits, QUE gets four records, which then
  // read as from a slow network folder, one record every 400 ms.
  TmuxRun run = StartOnDrive(drive.Path, {"JOBS"},
                             {{"LD_PRELOAD", RUNPLOT_FAULT_SHIM},
                              {"RUNPLOT_FAULT_FILE", "QUE"},
                              {"RUNPLOT_SLOW_READ", "400,10"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run, 20000));
  WriteBytes(drive.Path / "QUE",
             "ONE     \r\nTWO     \r\nTHREE   \r\nFOUR    \r\n");
  SendKeys(run, {"F10"});

  std::vector<Screen> screens = ScreensUntil(run, ScreenMark::AnyKey);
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

// Opening the folder to search takes 3 s, as on a slow network drive:
// the search screen shows while the open blocks, though the answer came
// within a frame interval of it.
TEST(ScreenWhileWorking, SearchLabelsShowWhileTheFolderOpensSlowly) {
  ScratchFolder drive = ScratchDrive({{"ACAD/SLOW/PLAN1.DWG", ""}});
  TmuxRun run = StartOnDrive(
      drive.Path, {},
      {{"LD_PRELOAD", RUNPLOT_FAULT_SHIM}, {"RUNPLOT_SLOW_OPEN", "SLOW,3000"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, "C:\\ACAD\\SLOW"));
  const auto entered = Clock::now();

  ASSERT_TRUE(WaitForText(run, "Searching......", 2000));
  const Screen during = Capture(run);
  EXPECT_LT(Clock::now() - entered, std::chrono::milliseconds(2500));
  EXPECT_EQ(RowOf(during, 4), "  Search C:\\ACAD\\SLOW for .DWG Files");
  for (const std::string& row : during)
    EXPECT_EQ(row.find(ScreenMark::EditorLegend), std::string::npos) << row;
  ASSERT_TRUE(WaitForEditor(run, 20000));
  EXPECT_GE(Clock::now() - entered, std::chrono::milliseconds(2900));
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1   \r\n");
}

}  // namespace

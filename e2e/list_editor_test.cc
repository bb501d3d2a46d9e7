// The list editor as a user sees it: the real binary in tmux, editing a
// list file named on the command line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

constexpr const char* ListName = "LIST.TXT";

std::filesystem::path FolderWithList(const std::string& bytes) {
  std::filesystem::path dir = MakeScratchPath("runplot-e2e");
  WriteBytes(dir / ListName, bytes);
  return dir;
}

// Runs the program on the list and answers whatever comes before the
// editor (a key for the introduction, Enter for the folder question).
TmuxRun StartEditorOn(const std::string& bytes) {
  RunOptions options;
  options.Args = {ListName};
  options.WorkingDir = FolderWithList(bytes);
  TmuxRun run = StartRun(options);
  run.OwnsDir = true;
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (WaitForEditor(run, 1500) || PaneDead(run)) break;
    SendKeys(run, {"Enter"});
  }
  return run;
}

// The file once it differs from what it was, or as it is after a wait.
std::string FileOnceChanged(const std::filesystem::path& path,
                            const std::string& before) {
  for (int n = 0; n < 50; ++n) {
    std::string now = FileBytes(path);
    if (now != before) return now;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return FileBytes(path);
}

TEST(ListEditorEndToEnd, EditsWithRealKeysAndSavesWithF10) {
  const std::string file = "PLAN1\r\nPLAN2   \r\nSITE\r\n";
  TmuxRun run = StartEditorOn(file);
  ASSERT_TRUE(WaitForEditor(run)) << "the editor did not start";
  std::vector<std::string> screen = Capture(run);
  ASSERT_GE(screen.size(), 3u);
  EXPECT_EQ(screen[0].substr(0, 5), "PLAN1");
  EXPECT_EQ(screen[1].substr(0, 5), "PLAN2");
  EXPECT_NE(screen[1].find("ESC  ABORT"), std::string::npos);
  CursorInfo cursor = Cursor(run);
  EXPECT_EQ(cursor.Row, 1);
  EXPECT_EQ(cursor.Column, 1);
  EXPECT_TRUE(cursor.Visible);

  // PLAN2 becomes XPLAN2 in insert mode, SITE is deleted, NEW is typed
  // into the blank line that takes its place.
  SendKeys(run, {"Down", "IC"});
  SendText(run, "X");
  // Down keeps the column, so Home brings it back to column 1.
  SendKeys(run, {"Down", "F3", "Home"});
  SendText(run, "NEW");
  WaitForText(run, "NEW");
  WaitForQuiet(run);
  screen = Capture(run);
  EXPECT_EQ(screen[1].substr(0, 6), "XPLAN2");
  EXPECT_EQ(screen[2].substr(0, 3), "NEW");
  cursor = Cursor(run);
  EXPECT_EQ(cursor.Row, 3);
  EXPECT_EQ(cursor.Column, 4);

  SendKeys(run, {"F10"});
  EXPECT_EQ(FileOnceChanged(run.Dir / ListName, file),
            "PLAN1\r\nXPLAN2\r\nNEW\r\n");
  StopRun(run);
}

TEST(ListEditorEndToEnd, EscEndsTheProgramAndLeavesTheFileAlone) {
  const std::string file = "PLAN1\r\nPLAN2\r\n";
  TmuxRun run = StartEditorOn(file);
  ASSERT_TRUE(WaitForEditor(run)) << "the editor did not start";
  SendText(run, "ZZ");
  SendKeys(run, {"F3", "Escape"});
  EXPECT_EQ(WaitForExit(run), 0);
  for (const std::string& row : Capture(run)) EXPECT_EQ(row, "");
  EXPECT_EQ(FileBytes(run.Dir / ListName), file);
  StopRun(run);
}

}  // namespace

// The list editor on lists of 0, 30, 499 and 600 lines, as a user sees
// it in tmux, and the bytes that F10 writes back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

// Lines named by a prefix and a number, CR LF each.
std::string NumberedLines(const char* format, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, format, i);
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// A run editing LIST.TXT of the given bytes, up to the editor's first
// screen.
struct EditorRun {
  explicit EditorRun(const std::string& list) {
    Drive = MakeDrive({{"LIST.TXT", list}, {"ACAD/DWGS/PLAN1.DWG", "x"}});
    Run = StartOnDrive(Drive, {"LIST.TXT"});
    Started = AnswerFolderQuestion(Run, "") && WaitForEditor(Run);
    WaitForQuiet(Run);
  }
  ~EditorRun() {
    StopRun(Run);
    RemoveDrive(Drive);
  }
  // F10, then the file once the program has moved on to the batch file.
  std::string SaveAndRead() {
    SendKeys(Run, {"F10"});
    WaitForStatusScreen(Run);
    return FileBytes(Drive / "LIST.TXT");
  }
  std::filesystem::path Drive;
  TmuxRun Run;
  bool Started = false;
};

TEST(ListSizes, EmptyListIsOneBlankLineAndSavesAsOneBlank) {
  EditorRun editor("");
  ASSERT_TRUE(editor.Started);
  std::vector<std::string> screen = Capture(editor.Run);
  // Only the legend: its first row is blanks, its second the Esc key.
  EXPECT_EQ(RowOf(screen, 1), "");
  EXPECT_EQ(RowOf(screen, 2), std::string(29, ' ') + " ESC  ABORT");
  EXPECT_EQ(RowOf(screen, 11), "");
  CursorInfo cursor = Cursor(editor.Run);
  EXPECT_EQ(cursor.Row, 1);
  EXPECT_EQ(cursor.Column, 1);
  EXPECT_EQ(editor.SaveAndRead(), " \r\n");
}

TEST(ListSizes, ThirtyLinesScrollOneRowPastRow24) {
  std::string list = NumberedLines("L%02d", 30);
  EditorRun editor(list);
  ASSERT_TRUE(editor.Started);
  std::vector<std::string> screen = Capture(editor.Run);
  EXPECT_EQ(RowOf(screen, 1).substr(0, 3), "L01");
  EXPECT_EQ(RowOf(screen, 24), "L24");
  for (int i = 0; i < 24; ++i) SendKeys(editor.Run, {"Down"});
  ASSERT_TRUE(WaitForText(editor.Run, "L25"));
  WaitForQuiet(editor.Run);
  screen = Capture(editor.Run);
  // One row up: L02 on row 1, L25 on row 24, the legend one row higher.
  EXPECT_EQ(RowOf(screen, 1).substr(0, 3), "L02");
  EXPECT_NE(RowOf(screen, 1).find("ESC  ABORT"), std::string::npos);
  EXPECT_EQ(RowOf(screen, 24), "L25");
  EXPECT_EQ(RowOf(screen, 25), "");
  CursorInfo cursor = Cursor(editor.Run);
  EXPECT_EQ(cursor.Row, 24);
  EXPECT_EQ(cursor.Column, 1);
  EXPECT_EQ(editor.SaveAndRead(), list);
}

TEST(ListSizes, FourHundredNinetyNineLinesPageToTheEnd) {
  std::string list = NumberedLines("D%07d", 499);
  EditorRun editor(list);
  ASSERT_TRUE(editor.Started);
  std::vector<std::string> screen = Capture(editor.Run);
  EXPECT_EQ(RowOf(screen, 12).find("NOT SHOWN"), std::string::npos);
  // Paged to the end: the last name above the one blank line.
  for (int i = 0; i < 22; ++i) SendKeys(editor.Run, {"NPage"});
  ASSERT_TRUE(WaitForText(editor.Run, "D0000499"));
  WaitForQuiet(editor.Run);
  screen = Capture(editor.Run);
  EXPECT_EQ(RowOf(screen, 1), "D0000477");
  EXPECT_EQ(RowOf(screen, 23), "D0000499");
  EXPECT_EQ(RowOf(screen, 24), "");
  EXPECT_EQ(editor.SaveAndRead(), list);
}

TEST(ListSizes, SixHundredLinesKeepTheLinesNotShown) {
  std::string list = NumberedLines("D%07d", 600);
  EditorRun editor(list);
  ASSERT_TRUE(editor.Started);
  std::vector<std::string> screen = Capture(editor.Run);
  EXPECT_EQ(RowOf(screen, 12).substr(29), " 101 LINES NOT SHOWN");
  // The first line changed, the lines past the pool written back as read.
  SendText(editor.Run, "X");
  WaitForQuiet(editor.Run);
  std::string expected = list;
  expected[0] = 'X';
  EXPECT_EQ(editor.SaveAndRead(), expected);
}

}  // namespace

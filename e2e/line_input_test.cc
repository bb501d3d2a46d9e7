#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

// Runs the program on a copy of the demo drive up to the folder
// question, the first keyboard line read of a run.
class FolderQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.WorkingDir = MakeDemoCopy();
    run_ = StartRun(options_);
    ASSERT_TRUE(WaitForIntro(run_));
    SendKeys(run_, {"Space"});
    ASSERT_TRUE(WaitForFolderQuestion(run_));
    WaitForQuiet(run_);
  }
  void TearDown() override {
    StopRun(run_);
    std::filesystem::remove_all(options_.WorkingDir);
  }

  std::string Row(int row) {
    std::vector<std::string> rows = Capture(run_);
    return static_cast<int>(rows.size()) >= row ? rows[row - 1] : "";
  }

  RunOptions options_;
  TmuxRun run_;
};

const std::string Question = "  Enter Path to Search < C:\\ACAD\\DWGS > ";

TEST_F(FolderQuestion, EditingKeysAndCursor) {
  EXPECT_EQ(Row(3), "  Enter Path to Search < C:\\ACAD\\DWGS >");
  CursorInfo cursor = Cursor(run_);
  EXPECT_TRUE(cursor.Visible);
  EXPECT_EQ(cursor.Row, 3);
  EXPECT_EQ(cursor.Column, static_cast<int>(Question.size()) + 1);

  SendText(run_, "abc");
  SendKeys(run_, {"Left", "Left", "IC"});
  SendText(run_, "XY");
  SendKeys(run_, {"Home", "DC"});
  WaitForQuiet(run_);
  EXPECT_EQ(Row(3), Question + "XYbc");
  cursor = Cursor(run_);
  EXPECT_EQ(cursor.Column, static_cast<int>(Question.size()) + 1);

  // A lone Esc is told from a key sequence by a short wait.
  SendKeys(run_, {"Escape"});
  WaitForQuiet(run_);
  EXPECT_EQ(Row(3), Question.substr(0, Question.size() - 1));
  SendText(run_, "\"c:\\acad\\dwgs\"");
  SendKeys(run_, {"Enter"});
  // The search ran on the folder between the quotes: the editor shows
  // what it found.
  ASSERT_TRUE(WaitForEditor(run_));
  EXPECT_EQ(FileBytes(options_.WorkingDir / "QUE"),
            "PLAN1   \r\nPLAN2   \r\nSITE    \r\n");
}

TEST_F(FolderQuestion, CommaIsRefusedAndAskedAgain) {
  SendText(run_, "c:\\acad,x");
  SendKeys(run_, {"Enter"});
  ASSERT_TRUE(WaitForText(run_, "Redo from start"));
  WaitForQuiet(run_);
  EXPECT_EQ(Row(3), Question + "c:\\acad,x");
  EXPECT_EQ(Row(5), "Redo from start");
  EXPECT_EQ(Row(6), " >");
  CursorInfo cursor = Cursor(run_);
  EXPECT_TRUE(cursor.Visible);
  EXPECT_EQ(cursor.Row, 6);
  EXPECT_EQ(cursor.Column, 4);
  SendKeys(run_, {"Enter"});
  ASSERT_TRUE(WaitForEditor(run_));
  EXPECT_EQ(Row(1).substr(0, 5), "PLAN1");
}

TEST_F(FolderQuestion, CtrlCIsABreak) {
  SendText(run_, "abc");
  SendKeys(run_, {"C-c"});
  ASSERT_TRUE(WaitForText(run_, "*Break*"));
  ASSERT_TRUE(WaitForErrorReport(run_));
  SendKeys(run_, {"Space"});
  EXPECT_EQ(WaitForExit(run_), 130);
}

}  // namespace

// A terminal on a slow link answers the query for its default background
// after the program stopped waiting for it: the answer, cut short, too
// long or split over reads, is typed at no question.  The test plays the
// terminal on a pty of its own (tmux would answer the device attributes
// itself, at once), under TERM=screen, which has no bce and so is asked.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_run.h"
#include "e2e/run_steps.h"
#include "e2e/stage_waits.h"

namespace {

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct LateCase {
  const char* Name;
  std::vector<std::string> Pieces;  // written 30 ms apart
  int QuietMs;                      // then this long without a byte
  std::string IntroKeys;            // the key that ends the introduction
};

TEST(LateAnswer, IsTypedAtNoQuestion) {
  const std::string answer = "\x1b]11;rgb:0000/0000/0000";
  const LateCase cases[] = {
      {"cut short", {"\x1b]11;rgb:00"}, 250, " "},
      {"longer than a key sequence",
       {"\x1b]11;rgb:" + std::string(100, '0') + "\a"},
       0,
       " "},
      {"split over reads",
       {"\x1b", "]11;rgb:0000/", "0000/0000\x1b", "\\"},
       0,
       " "},
      // Keys typed before and after it in the same read.
      {"amid typed keys", {" " + answer + "\a\r"}, 0, ""},
  };
  for (const LateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}});
    PtyRun run;
    StartOnPty(run, drive.Path, "screen");
    ASSERT_TRUE(ReadUntil(run, "\x1b]11;?"));
    // Past the program's wait for the answer.
    Pause(100);
    for (const std::string& piece : c.Pieces) {
      Type(run, piece);
      Pause(30);
    }
    Pause(c.QuietMs);
    if (!c.IntroKeys.empty()) {
      ASSERT_TRUE(ReadUntil(run, ScreenMark::AnyKey));
      Type(run, c.IntroKeys);
      ASSERT_TRUE(ReadUntil(run, ScreenMark::FolderQuestion));
      Type(run, "\r");
    }
    ASSERT_TRUE(ReadUntil(run, ScreenMark::EditorLegend));
    Type(run, "\x1b[21~");
    ASSERT_TRUE(ReadUntil(run, ScreenMark::StatusTitle));
    Pause(200);
    EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1\r\n");
    EXPECT_NE(FileBytes(drive.Path / "ACAD/DWGS/PRT.BAT")
                  .find("ACAD C:\\ACAD\\DWGS\\PLAN1 RX-1\r\n"),
              std::string::npos);
  }
}

}  // namespace

// A list file whose opening or reading fails, through the real program
// with a fault injector preloaded: the run ends with the error report
// and the file stays as it was; a fault on any other route to the file
// changes nothing, since the list is read once, through its channel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

// 8000 lines, more than one 64 KiB read and more than the pool holds.
std::string LongList() {
  std::string bytes;
  for (int n = 1; n <= 8000; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "D%07d\r\n", n);
    bytes += line;
  }
  return bytes;
}

// count copies of line.
std::string LinesOf(int count, const std::string& line) {
  std::string bytes;
  for (int n = 0; n < count; ++n) bytes += line;
  return bytes;
}

// A run editing LIST.TXT, named on the command line, with the fault
// setting given.
TmuxRun StartWithFault(const ScratchFolder& drive, const char* setting,
                       const char* from) {
  return StartOnDrive(drive.Path, {"LIST.TXT"},
                      {{"LD_PRELOAD", RUNPLOT_FAULT_SHIM},
                       {"RUNPLOT_FAULT_FILE", "LIST.TXT"},
                       {setting, from}});
}

TEST(ListReadFault, FailingOpenOrReadEndsTheRunAndLeavesTheFile) {
  struct Case {
    const char* Name;
    const char* Setting;
    const char* From;
    std::string List;
  };
  const Case cases[] = {
      {"open", "RUNPLOT_FAULT_OPEN", "1", "PLAN1\r\nPLAN2\r\n"},
      {"first read", "RUNPLOT_FAULT_READ", "1", "PLAN1\r\nPLAN2\r\n"},
      {"second read", "RUNPLOT_FAULT_READ", "2", LongList()},
      {"second read, LF line ends", "RUNPLOT_FAULT_READ", "2",
       LinesOf(7000, std::string(10, 'A') + "\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string oldBatch = "CLS\r\n";
    ScratchFolder drive = ScratchDrive({{"LIST.TXT", c.List},
                                        {"ACAD/DWGS/PLAN1.DWG", "x"},
                                        {"ACAD/DWGS/PRT.BAT", oldBatch}});
    TmuxRun run = StartWithFault(drive, c.Setting, c.From);
    ASSERT_TRUE(AnswerFolderQuestion(run, ""));
    ASSERT_TRUE(WaitForText(run, "Device I/O error in module"));
    for (const std::string& row : Capture(run))
      EXPECT_EQ(row.find(ScreenMark::EditorLegend), std::string::npos) << row;
    DismissErrorReport(run);
    EXPECT_EQ(WaitForExit(run), 57);
    EXPECT_EQ(FileBytes(drive.Path / "LIST.TXT"), c.List);
    EXPECT_EQ(FileBytes(drive.Path / "ACAD/DWGS/PRT.BAT"), oldBatch);
  }
}

// Every open of the file after the first fails: a second look at the
// file by some other route would see nothing and save an empty list.
TEST(ListReadFault, TheListIsOpenedOnceForReading) {
  for (const std::string& list :
       {std::string("PLAN1\r\nPLAN2\r\n"), std::string("PLAN1\nPLAN2\n")}) {
    ScratchFolder drive =
        ScratchDrive({{"LIST.TXT", list}, {"ACAD/DWGS/PLAN1.DWG", "x"}});
    TmuxRun run = StartWithFault(drive, "RUNPLOT_FAULT_OPEN", "2");
    ASSERT_TRUE(AnswerFolderQuestion(run, ""));
    ASSERT_TRUE(WaitForEditor(run));
    WaitForQuiet(run);
    std::vector<std::string> screen = Capture(run);
    EXPECT_EQ(RowOf(screen, 1), "PLAN1");
    EXPECT_EQ(RowOf(screen, 2).substr(0, 8), "PLAN2   ");
    SendKeys(run, {"F10"});
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(FileBytes(drive.Path / "LIST.TXT"), "PLAN1\r\nPLAN2\r\n");
  }
}

}  // namespace

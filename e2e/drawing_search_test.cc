// The drawing search as a user sees it, on a copy of the demo drive.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

struct SearchRun {
  const char* Answer;
  const char* Row3;
  const char* Row4;
};

// The list editor redraws the whole screen as soon as it starts.  A
// command tail naming a missing list file stops the run there, with the
// search's screen still showing above the error report.
TEST(DrawingSearchRun, ScreenAndListFileOnTheDemoDrive) {
  const SearchRun runs[] = {
      {"", "  Enter Path to Search < C:\\ACAD\\DWGS >",
       "  Search C:\\ACAD\\DWGS for .DWG Files"},
      {"c:\\acad\\dwgs\\",
       "  Enter Path to Search < C:\\ACAD\\DWGS > c:\\acad\\dwgs\\",
       "  Search C:\\ACAD\\DWGS\\ for .DWG Files"},
  };
  for (const SearchRun& r : runs) {
    SCOPED_TRACE(r.Row4);
    ScratchFolder scratch(MakeDemoCopy());
    const std::filesystem::path& drive = scratch.Path;
    WriteBytes(drive / "TMP", "OLD      DWG      1  1-01-90\r\n");
    TmuxRun run = StartOnDrive(drive, {"NOLIST"});
    ASSERT_TRUE(AnswerFolderQuestion(run, r.Answer));
    ASSERT_TRUE(WaitForErrorReport(run));

    std::vector<std::string> screen = Capture(run);
    EXPECT_EQ(RowOf(screen, 2), "");
    EXPECT_EQ(RowOf(screen, 3), r.Row3);
    EXPECT_EQ(RowOf(screen, 4), r.Row4);
    EXPECT_EQ(RowOf(screen, 5), "");
    EXPECT_EQ(RowOf(screen, 6),
              "  Searching...... Sorting...... Writing......");
    EXPECT_EQ(RowOf(screen, 8).rfind("File not found", 0), 0u)
        << RowOf(screen, 8);

    EXPECT_EQ(FileBytes(drive / "QUE"), "PLAN1   \r\nPLAN2   \r\nSITE    \r\n");
    EXPECT_FALSE(std::filesystem::exists(drive / "TMP"));
    DismissErrorReport(run);
    EXPECT_EQ(WaitForExit(run), 53);
    StopRun(run);
  }
}

}  // namespace

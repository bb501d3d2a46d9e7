// Lists longer than the editor's pool with a blank line at its end,
// through the real program: the blank line stands between records and
// F10 writes it back, so a reader that stops at the first blank record
// still stops there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

std::string Lines(int from, int to) {
  std::string bytes;
  for (int n = from; n <= to; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "D%07d\r\n", n);
    bytes += line;
  }
  return bytes;
}

TEST(LongListBlank, BlankLine499IsSavedBeforeTheLinesPastThePool) {
  struct Case {
    const char* Name;
    std::string List;
    std::string Saved;
    const char* NotShown;
  };
  const Case cases[] = {
      {"500 lines", Lines(1, 498) + "\r\nLAST\r\n",
       Lines(1, 498) + " \r\nLAST\r\n", " 1 LINE NOT SHOWN"},
      {"600 lines", Lines(1, 498) + "\r\n" + Lines(500, 600),
       Lines(1, 498) + " \r\n" + Lines(500, 600), " 101 LINES NOT SHOWN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchFolder drive =
        ScratchDrive({{"LIST.TXT", c.List}, {"ACAD/DWGS/PLAN1.DWG", "x"}});
    TmuxRun run = StartOnDrive(drive.Path, {"LIST.TXT"});
    ASSERT_TRUE(AnswerFolderQuestion(run, ""));
    ASSERT_TRUE(WaitForEditor(run));
    WaitForQuiet(run);
    EXPECT_EQ(RowOf(Capture(run), 12).substr(29), c.NotShown);
    // To the end: line 499 blank above the editor's own blank line.
    for (int i = 0; i < 22; ++i) SendKeys(run, {"NPage"});
    ASSERT_TRUE(WaitForText(run, "D0000498"));
    WaitForQuiet(run);
    std::vector<std::string> screen = Capture(run);
    EXPECT_EQ(RowOf(screen, 22), "D0000498");
    EXPECT_EQ(RowOf(screen, 23), "");
    EXPECT_EQ(RowOf(screen, 24), "");
    SendKeys(run, {"F10"});
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(FileBytes(drive.Path / "LIST.TXT"), c.Saved);
  }
}

}  // namespace

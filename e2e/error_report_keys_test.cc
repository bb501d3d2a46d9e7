// Keys typed before the error report's question could be seen are not
// its answer: those typed ahead of the error and those still on their
// way while the report is drawn are dropped, and the report waits.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_steps.h"

namespace {

TEST(ErrorReportKeys, KeysTypedJustBeforeTheReportDoNotAnswerIt) {
  struct Case {
    const char* Name;
    const char* Pause;  // between F10, which fails, and the next keys
  };
  for (const Case& c : {Case{"typed ahead", ""}, Case{"in flight", "0.08"}}) {
    SCOPED_TRACE(c.Name);
    ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}});
    TmuxRun run =
        StartOnDrive(drive.Path, {}, {{"DRAWINGS", "C:\\NOWHERE\\DWGS"}});
    ASSERT_TRUE(AnswerFolderQuestion(run, "C:\\ACAD\\DWGS"));
    ASSERT_TRUE(WaitForEditor(run));
    WaitForQuiet(run);
    if (*c.Pause == '\0') {
      SendKeys(run, {"F10", "x", "Enter"});
    } else {
      SendKeys(run, {"F10"});
      RunCommand(std::string("sleep ") + c.Pause);
      SendKeys(run, {"x", "Enter"});
    }
    ASSERT_TRUE(WaitForText(run, "Hit any key to return to system"));
    RunCommand("sleep 0.6");
    EXPECT_FALSE(PaneDead(run)) << "the report took a key typed before it";
    DismissErrorReport(run);
    EXPECT_EQ(WaitForExit(run), 76);
  }
}

}  // namespace

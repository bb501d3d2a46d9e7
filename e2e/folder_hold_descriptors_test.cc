// Holding a folder takes a descriptor: when none is left for it, the run
// ends with 67 "Too many files" before it changes anything in that
// folder, rather than going on unheld.

#include <gtest/gtest.h>

#include <string>

#include "e2e/scripted_run.h"

namespace {

// A stale listing named exactly as the program names it ("tmp.") is
// found without reading the folder, so that the hold is the first thing
// in the search to need a descriptor; deleting the stale file needs
// none.
TEST(FolderHoldDescriptors, NoDescriptorForTheHoldLeavesTheFolderAsItWas) {
  const std::string stale = "OLDSTALE DWG         1 12-22-26   3:15p\r\n";
  bool leftWhole = false;
  for (int limit = 4; limit <= 16 && !leftWhole; ++limit) {
    SCOPED_TRACE("descriptors " + std::to_string(limit));
    ScratchFolder drive =
        ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"tmp", stale}});
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys, "ASAN_OPTIONS=detect_leaks=0", "",
                    "prlimit --nofile=" + std::to_string(limit) + ":" +
                        std::to_string(limit));
    if (outcome.Status != 67) continue;
    EXPECT_EQ(outcome.Report.rfind("Too many files in module RUNPLOT  at ", 0),
              0u)
        << outcome.Report;
    leftWhole = FileBytes(drive.Path / "tmp") == stale;
  }
  EXPECT_TRUE(leftWhole)
      << "no limit ended the run before the stale listing was deleted";
}

}  // namespace

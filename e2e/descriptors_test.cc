// A run with too few free file descriptors reports 67 "Too many files",
// not a file that seems to be missing, and writes nothing half.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

namespace fs = std::filesystem;

namespace {

TEST(Descriptors, TooFewFreeDescriptorsIsError67) {
  int outOfFiles = 0;
  bool endedNormally = false;
  // Below some limit the dynamic loader itself cannot start the program;
  // above it the run has all it needs.
  for (int limit = 4; limit <= 16 && !endedNormally; ++limit) {
    SCOPED_TRACE("descriptors " + std::to_string(limit));
    ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
    // The leak checker of a sanitizer build needs descriptors of its own
    // at the end, which this run has not.
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys, "ASAN_OPTIONS=detect_leaks=0", "",
                    "prlimit --nofile=" + std::to_string(limit) + ":" +
                        std::to_string(limit));
    if (outcome.Report.find("error while loading shared libraries") !=
        std::string::npos)
      continue;
    if (outcome.Status == 0) {
      endedNormally = true;
      EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1\r\n");
      continue;
    }
    ++outOfFiles;
    EXPECT_EQ(outcome.Status, 67) << outcome.Report;
    EXPECT_EQ(outcome.Report.rfind("Too many files in module RUNPLOT  at ", 0),
              0u)
        << outcome.Report;
    // Whatever the run did write is whole; nothing is left half.
    for (const std::string& name : FilesBelow(drive.Path))
      EXPECT_EQ(name.find(".runplot-"), std::string::npos) << name;
    if (fs::exists(drive.Path / "QUE")) {
      std::string list = FileBytes(drive.Path / "QUE");
      EXPECT_TRUE(list == "PLAN1   \r\n" || list == "PLAN1\r\n") << list;
    }
  }
  EXPECT_GT(outOfFiles, 0);
  EXPECT_TRUE(endedNormally);
}

}  // namespace

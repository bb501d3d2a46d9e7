// A drawing name of the full eight characters goes whole from the
// listing into the list file and the batch file.

#include <gtest/gtest.h>

#include <string>

#include "e2e/scripted_run.h"

namespace {

TEST(EightCharacterNames, TheWholeNameReachesTheListAndTheBatchFile) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/ABCDEFGH.DWG", "x"},
                                      {"ACAD/DWGS/P2345678.DWG", "x"},
                                      {"ACAD/DWGS/A.DWG", "x"}});
  ScriptedOutcome outcome = RunScripted(drive.Path, WholeRunKeys);
  ASSERT_EQ(outcome.Status, 0) << outcome.Report;
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "A\r\nABCDEFGH\r\nP2345678\r\n");
  const std::string batch = FileBytes(drive.Path / "ACAD/DWGS/PRT.BAT");
  for (const char* line : {"ACAD C:\\ACAD\\DWGS\\ABCDEFGH RX-1\r\nSTOP2\r\n",
                           "ACAD C:\\ACAD\\DWGS\\P2345678 RX-1\r\nSTOP2\r\n",
                           "Next File is ABCDEFGH.DWG "})
    EXPECT_NE(batch.find(line), std::string::npos) << line << "\n" << batch;
}

}  // namespace

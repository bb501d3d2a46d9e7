/*
 * Runs lines through RunShell at the length limit and with an empty COMSPEC, then reads TMP in the
 * scratch folder for the message the built-in interpreter leaves there.
 */
#include "console/dos/shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/run_error.h"
#include "testutil/dos_fixture.h"
#include "testutil/shell_lines.h"

namespace {

using RunShellTest = DosTest;

TEST_F(RunShellTest, BuiltInRunsLinesUpTo124Characters) {
  // RunShell refuses only lines longer than MaxCommandLine, so 124 itself must pass.
  std::string line = SearchLineOfLength(124);
  ASSERT_EQ(line.size(), 124u);
  EXPECT_EQ(ErrorOf(line), 0);
  EXPECT_NE(ReadBytes(Scratch / "TMP").find("Path not found\r\n"),
            std::string::npos);
}

TEST_F(RunShellTest, EmptyComspecUsesBuiltInInterpreter) {
  setenv("COMSPEC", "", 1);
  EXPECT_EQ(ErrorOf("DIR C:\\NOSUCH\\*.DWG | SORT > tmp."), 0);
  EXPECT_NE(ReadBytes(Scratch / "TMP").find("Path not found"),
            std::string::npos);
}

}  // namespace

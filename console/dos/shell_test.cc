#include "console/dos/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "console/run_error.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"
#include "testutil/console_fixture.h"

namespace {

class RunShellTest : public ConsoleTest {
 protected:
  // The real host program runner, on no terminal.
  void SetUp() override {
    ConsoleTest::SetUp();
    InstallHost(&TerminalHost());
  }

  // A stand-in for COMMAND.COM that records its arguments, one a line,
  // and exits with a status the caller must not report.
  std::filesystem::path MakeRecordingShell() {
    std::filesystem::path script = Scratch / "fake-shell";
    WriteBytes(script,
               "#!/bin/sh\n"
               "printf '%s\\n' \"$#\" \"$@\" > \"" +
                   (Scratch / "ARGS").string() +
                   "\"\n"
                   "exit 3\n");
    chmod(script.c_str(), 0755);
    return script;
  }
};

int ErrorOf(std::string_view commandLine) {
  try {
    RunShell(commandLine);
  } catch (const RunTimeError& error) {
    return error.Code;
  }
  return 0;
}

// "DIR C:\" + name + "\*.DWG | SORT > tmp." of exactly length characters.
std::string SearchLineOfLength(size_t length) {
  std::string fixed = "DIR C:\\\\*.DWG | SORT > tmp.";
  return "DIR C:\\" + std::string(length - fixed.size(), 'A') +
         "\\*.DWG | SORT > tmp.";
}

TEST_F(RunShellTest, BuiltInRunsLinesUpTo124Characters) {
  std::string line = SearchLineOfLength(124);
  ASSERT_EQ(line.size(), 124u);
  EXPECT_EQ(ErrorOf(line), 0);
  EXPECT_NE(ReadBytes(Scratch / "TMP").find("Path not found\r\n"),
            std::string::npos);
}

TEST_F(RunShellTest, LongerLineIsRefusedBeforeAnythingRuns) {
  std::string line = SearchLineOfLength(125);
  EXPECT_EQ(ErrorOf(line), 5);
  EXPECT_FALSE(std::filesystem::exists(Scratch / "TMP"));

  setenv("COMSPEC", MakeRecordingShell().c_str(), 1);
  EXPECT_EQ(ErrorOf(line), 5);
  EXPECT_FALSE(std::filesystem::exists(Scratch / "ARGS"));
}

TEST_F(RunShellTest, ComspecProgramGetsSwitchAndLineAsTwoArguments) {
  setenv("COMSPEC", MakeRecordingShell().c_str(), 1);
  // Host shell syntax must arrive untouched: nothing between us and the
  // program interprets it.
  std::string line = "DIR $(touch PWNED); `touch PWNED`\\*.DWG | SORT > tmp.";
  EXPECT_EQ(ErrorOf(line), 0);
  EXPECT_EQ(ReadBytes(Scratch / "ARGS"), "2\n/C\n" + line + "\n");
  EXPECT_FALSE(std::filesystem::exists(Scratch / "PWNED"));
  EXPECT_FALSE(std::filesystem::exists(Scratch / "TMP"));
  EXPECT_EQ(CurrentShellChild(), 0);
}

TEST_F(RunShellTest, ComspecProgramGetsLineInUtf8) {
  setenv("COMSPEC", MakeRecordingShell().c_str(), 1);
  EXPECT_EQ(ErrorOf("DIR C:\\PL\x84NE\\*.DWG | SORT > tmp."), 0);
  EXPECT_EQ(ReadBytes(Scratch / "ARGS"),
            "2\n/C\nDIR C:\\PL\xc3\xa4NE\\*.DWG | SORT > tmp.\n");
}

TEST_F(RunShellTest, ComspecThatCannotStartIsError5) {
  std::filesystem::create_directory(Scratch / "folder");
  WriteBytes(Scratch / "not-executable", "#!/bin/sh\n");
  MakeRecordingShell();
  for (std::string comspec :
       {(Scratch / "missing").string(), (Scratch / "not-executable").string(),
        (Scratch / "folder").string(), std::string("fake-shell")}) {
    setenv("COMSPEC", comspec.c_str(), 1);
    EXPECT_EQ(ErrorOf("DIR C:\\*.DWG | SORT > tmp."), 5) << comspec;
    EXPECT_EQ(CurrentShellChild(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(Scratch / "ARGS"));
  EXPECT_FALSE(std::filesystem::exists(Scratch / "TMP"));
}

TEST_F(RunShellTest, ExecFailureAfterForkIsError5) {
  // Executable but not a format the kernel can start: only the report
  // from the child can tell.
  std::filesystem::path bogus = Scratch / "bogus";
  WriteBytes(bogus,
             "\x7f"
             "ELF not really");
  chmod(bogus.c_str(), 0755);
  setenv("COMSPEC", bogus.c_str(), 1);
  EXPECT_EQ(ErrorOf("DIR C:\\*.DWG | SORT > tmp."), 5);
}

TEST_F(RunShellTest, EmptyComspecUsesBuiltInInterpreter) {
  setenv("COMSPEC", "", 1);
  EXPECT_EQ(ErrorOf("DIR C:\\NOSUCH\\*.DWG | SORT > tmp."), 0);
  EXPECT_NE(ReadBytes(Scratch / "TMP").find("Path not found"),
            std::string::npos);
}

}  // namespace

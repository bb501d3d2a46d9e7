#include "console/terminal/host_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "console/dos/shell.h"
#include "console/run_error.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_host.h"
#include "testutil/dos_fixture.h"
#include "testutil/shell_lines.h"

namespace {

// The DOS shell's COMSPEC programs, run by the terminal host on no
// terminal.
class HostShellTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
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

TEST_F(HostShellTest, LongerLineIsRefusedBeforeAnythingRuns) {
  std::string line = SearchLineOfLength(125);
  EXPECT_EQ(ErrorOf(line), 5);
  EXPECT_FALSE(std::filesystem::exists(Scratch / "TMP"));

  setenv("COMSPEC", MakeRecordingShell().c_str(), 1);
  EXPECT_EQ(ErrorOf(line), 5);
  EXPECT_FALSE(std::filesystem::exists(Scratch / "ARGS"));
}

TEST_F(HostShellTest, ComspecProgramGetsSwitchAndLineAsTwoArguments) {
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

// Names in the line are host names: their bytes as they are under
// DOSBox's rules, UTF-8 under the 8.3 rules.
TEST_F(HostShellTest, ComspecProgramGetsLineInTheHostNamesBytes) {
  setenv("COMSPEC", MakeRecordingShell().c_str(), 1);
  EXPECT_EQ(ErrorOf("DIR C:\\PL\x84NE\\*.DWG | SORT > tmp."), 0);
  EXPECT_EQ(ReadBytes(Scratch / "ARGS"),
            "2\n/C\nDIR C:\\PL\x84NE\\*.DWG | SORT > tmp.\n");
  setenv("RUNPLOT_DOS_NAMES", "8.3", 1);
  EXPECT_EQ(ErrorOf("DIR C:\\PL\x84NE\\*.DWG | SORT > tmp."), 0);
  EXPECT_EQ(ReadBytes(Scratch / "ARGS"),
            "2\n/C\nDIR C:\\PL\xc3\xa4NE\\*.DWG | SORT > tmp.\n");
}

TEST_F(HostShellTest, ComspecThatCannotStartIsError5) {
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

TEST_F(HostShellTest, ExecFailureAfterForkIsError5) {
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

}  // namespace

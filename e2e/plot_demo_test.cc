// The whole loop as a user sees it: `make plot-demo`'s program, and the
// README's DOSBox recipe followed as written on a scratch HOME.  The
// parts that need DOSBox are skipped where it is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo/dos_standins.h"
#include "e2e/dosbox_steps.h"
#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

namespace fs = std::filesystem;

TEST(PlotDemo, PrintsWhatEachCadCallReceived) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  ScratchFolder work = ScratchDrive({});
  // Standard error is merged into the output and the shell appends the exit status, so the one
  // string comparison below covers messages, their order and success together.
  std::string output = RunCommand(
      ShellQuote(RUNPLOT_PLOT_DEMO) + " " + ShellQuote(RUNPLOT_BINARY) + " " +
      ShellQuote(RUNPLOT_SOURCE_DIR) + " " +
      ShellQuote((work.Path / "demo").string()) + " 2>&1; echo status $?");
  EXPECT_EQ(output,
            "runplot: drives from ~/.dosbox/dosbox-0.74-3.conf\n"
            "plot-demo: runplot wrote " +
                (work.Path / "demo/C/ACAD/DWGS/PRT.BAT").string() +
                "\n"
                "plot-demo: DOSBox ran RX1 PRT in C:\\ACAD\\DWGS:\n"
                "  ACAD received \"C:\\ACAD\\DWGS\\PLAN1 RX-1\", then STOP2 "
                "ran\n"
                "  ACAD received \"C:\\ACAD\\DWGS\\PLAN2 RX-1\", then STOP2 "
                "ran\n"
                "  ACAD received \"C:\\ACAD\\DWGS\\SITE RX-1\", then STOP2 "
                "ran\n"
                "status 0\n");
}

TEST(PlotDemo, WithoutDosboxSaysHowToInstallIt) {
  ScratchFolder empty = ScratchDrive({});
  // The PATH assignment holds for this one command and names an empty folder, so no dosbox can be
  // found even on a machine that has it; this test therefore needs no skip.
  std::string output = RunCommand(
      "PATH=" + ShellQuote(empty.Path.string()) + " " +
      ShellQuote(RUNPLOT_PLOT_DEMO) + " " + ShellQuote(RUNPLOT_BINARY) + " " +
      ShellQuote(RUNPLOT_SOURCE_DIR) + " " +
      ShellQuote((empty.Path / "demo").string()) + " 2>&1; echo status $?");
  EXPECT_EQ(output,
            "plot-demo: DOSBox is not installed; install Debian's dosbox (as "
            "root: apt-get install dosbox) and run make plot-demo again\n"
            "status 1\n");
  // The refusal has to come before the work folder is made.
  EXPECT_FALSE(fs::exists(empty.Path / "demo"));
}

// The recipe as README.md writes it, indented as there.
const std::string RecipeConf =
    "    [autoexec]\n"
    "    mount c ~/dos\n"
    "    mount d ~/jobs\n"
    "    path z:\\;c:\\plot\n";
// The dosbox command must stay last, because the test adds its -c options to the end of this text.
const std::string RecipeCommands =
    "    cd ~/dos\n"
    "    RUNPLOT_DOSBOX_CONF=~/dos.conf DRAWINGS='D:\\JOB7' runplot\n"
    "    dosbox -conf ~/dos.conf\n";

// Drops the first four characters of each line. Every line needs at least those four and a closing
// newline: without one, find gives npos, and npos + 1 wraps to 0 and starts the loop over.
std::string Unindented(const std::string& text) {
  std::string plain;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    plain += text.substr(at + 4, end - at - 4) + "\n";
    at = end + 1;
  }
  return plain;
}

TEST(PlotDemo, TheReadmeRecipeRunsAsWritten) {
  std::string readme = FileBytes(fs::path(RUNPLOT_SOURCE_DIR) / "README.md");
  // Checked before the skip, so a README that drifts from these strings fails even where DOSBox is
  // missing.
  ASSERT_NE(readme.find(RecipeConf), std::string::npos);
  ASSERT_NE(readme.find(RecipeCommands), std::string::npos);
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  // The conf mounts dos as C: and jobs as D:, so RX1 is found through the path in C:\PLOT while
  // the drawing lies in D:\JOB7. In the keys, \033[21~ is F10.
  ScratchFolder home = ScratchDrive({{"jobs/JOB7/PLAN1.DWG", "1"},
                                     {"dos/PLOT/RX1.BAT", Rx1Bat},
                                     {"dos/PLOT/ACAD.COM", AcadCom},
                                     {"dos/PLOT/STOP2.COM", Stop2RecordingCom},
                                     {"keys", " \r\033[21~ \rN\r"}});
  WriteBytes(home.Path / "dos.conf", Unindented(RecipeConf));
  fs::create_directories(home.Path / "bin");
  fs::create_symlink(RUNPLOT_BINARY, home.Path / "bin" / "runplot");
  // What is typed at DOSBox's prompt comes after -c: "CALL RX1 PRT", so
  // that the exit after it runs.
  std::string commands = Unindented(RecipeCommands);
  // Inserting before the final newline keeps the options on the dosbox line: "dosbox -conf
  // ~/dos.conf -c 'D:' ... -c exit".
  commands.insert(commands.size() - 1,
                  " -c 'D:' -c 'CD \\JOB7' -c 'CALL RX1 PRT' -c exit");
  WriteBytes(home.Path / "recipe.sh", commands);
  std::string quotedHome = ShellQuote(home.Path.string());
  // HOME makes each ~ of the recipe mean the scratch folder, and bin comes first in PATH so that
  // runplot is the binary under test. The caller's own settings are unset, and SDL's dummy drivers
  // need no display or sound. With sh -e a failing runplot ends the script instead of being hidden
  // by dosbox's status; a time-out gives 124.
  std::string status = RunCommand(
      "cd " + quotedHome +
      " && env -u DRAWINGS -u COMSPEC -u RUNPLOT_DOSBOX_CONF "
      "HOME=" +
      quotedHome + " PATH=" + ShellQuote((home.Path / "bin").string()) +
      ":$PATH TERM=dumb SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
      "timeout -k 5 120 sh -e recipe.sh < " +
      quotedHome + "/keys > /dev/null 2>&1; echo $?");
  EXPECT_EQ(status, "0\n");
  EXPECT_NE(FileBytes(home.Path / "jobs/JOB7/PRT.BAT")
                .find("ACAD D:\\JOB7\\PLAN1 RX-1\r\nSTOP2\r\n"),
            std::string::npos);
  // The leading space belongs to the command tail DOS hands a program.
  EXPECT_EQ(FileBytes(home.Path / "dos/ARGS.TXT"),
            " D:\\JOB7\\PLAN1 RX-1\r\nSTOP2\r\n");
}

}  // namespace

// Drawing names that DOS's batch rules would act on, through the real
// program: "%" written so that DOS reads it as itself, and the
// redirections "<", ">" and "|" kept out of the batch file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace {

// The screen shows the editor's list; F10 then runs the batch stage.
bool ReachEditor(const TmuxRun& run) {
  if (!AnswerFolderQuestion(run, "")) return false;
  if (!WaitForEditor(run)) return false;
  WaitForQuiet(run);
  return true;
}

std::string Tmux(const TmuxRun& run, const std::string& arguments) {
  return RunCommand("tmux -L " + run.Socket + " -f /dev/null " + arguments);
}

// Whether the terminal's bell has rung since the run started; tmux keeps
// the flag on a window nobody looks at.
bool BellRang(const TmuxRun& run) {
  return Tmux(run, "display -p '#{window_bell_flag}'") == "1\n";
}

const std::string Bar = "\xB3";
const std::string Top = "ECHO \xD5" + std::string(25, '\xCD') + " Status " +
                        std::string(2, '\xCD') + "\xB8";
const std::string Bottom = "ECHO \xD4" + std::string(35, '\xCD') + "\xBE";
const std::string Edge = " " + Bar + std::string(38, ' ');

TEST(BatchNames, PercentSignsInFoundNamesAreDoubled) {
  ScratchFolder drive = ScratchDrive(
      {{"ACAD/DWGS/50%A.DWG", "a"}, {"ACAD/DWGS/X%PATH%.DWG", "b"}});
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(ReachEditor(run));
  std::vector<std::string> screen = Capture(run);
  EXPECT_EQ(RowOf(screen, 1), "50%A");
  EXPECT_EQ(RowOf(screen, 2).substr(0, 8), "X%PATH% ");
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForPause(run));
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "50%A\r\nX%PATH%\r\n");
  EXPECT_EQ(
      FileBytes(drive.Path / "ACAD/DWGS/PRT.BAT"),
      "CLS\r\n" + Top + "\r\n" + "ECHO " + Bar + " 2 File(s) to complete" +
          std::string(12, ' ') + Edge + "\r\n" + "ECHO " + Bar +
          " Next File is 50%%A.DWG" + std::string(12, ' ') + Edge + "\r\n" +
          Bottom + "\r\n" + "ACAD C:\\ACAD\\DWGS\\50%%A RX-1\r\nSTOP2\r\n" +
          Top + "\r\n" + "ECHO " + Bar + " 1 File(s) to complete" +
          std::string(12, ' ') + Edge + "\r\n" + "ECHO " + Bar +
          " Next File is X%%PATH%%.DWG" + std::string(9, ' ') + Edge + "\r\n" +
          Bottom + "\r\n" + "ACAD C:\\ACAD\\DWGS\\X%%PATH%% RX-1\r\nSTOP2\r\n");
}

// Each refused character sounds the tone and leaves the line and the
// saved list as they were.
TEST(BatchNames, EditorRefusesRedirectionCharacters) {
  for (const char* typed : {"<", ">", "|"}) {
    SCOPED_TRACE(typed);
    ScratchFolder drive = ScratchDrive(
        {{"ACAD/DWGS/PLAN1.DWG", "a"}, {"ACAD/DWGS/PLAN2.DWG", "b"}});
    TmuxRun run = StartOnDrive(drive.Path);
    ASSERT_TRUE(ReachEditor(run));
    EXPECT_FALSE(BellRang(run));
    // Over the second line: "A" at column 1, then the refused key.
    SendKeys(run, {"Down"});
    SendText(run, "A");
    SendText(run, typed);
    WaitForQuiet(run);
    EXPECT_TRUE(BellRang(run));
    std::vector<std::string> screen = Capture(run);
    EXPECT_EQ(RowOf(screen, 2).substr(0, 8), "ALAN2   ");
    CursorInfo cursor = Cursor(run);
    EXPECT_EQ(cursor.Row, 2);
    EXPECT_EQ(cursor.Column, 2);
    SendKeys(run, {"F10"});
    ASSERT_TRUE(WaitForPause(run));
    EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1\r\nALAN2\r\n");
    std::string batch = FileBytes(drive.Path / "ACAD/DWGS/PRT.BAT");
    EXPECT_NE(batch.find("ACAD C:\\ACAD\\DWGS\\ALAN2 RX-1\r\n"),
              std::string::npos);
  }
}

// A list written by another program (here a COMSPEC shell's listing) with
// a ">" in a name: the batch stage stops with "Bad file name", naming
// the drawing, and the batch file it began is left empty, so that the
// earlier run's job cannot be plotted again by mistake.
TEST(BatchNames, RedirectionInTheListIsABadFileName) {
  const std::string oldBatch = "CLS\r\nACAD C:\\ACAD\\DWGS\\OLD RX-1\r\n";
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PRT.BAT", oldBatch}});
  std::filesystem::path shell = drive.Path / "fake-shell";
  WriteBytes(shell,
             "#!/bin/sh\n"
             "printf 'PLAN1    DWG         1 12-22-26   3:15p\\r\\n"
             "A>PLAN2  DWG         1 12-22-26   3:15p\\r\\n' > TMP\n");
  chmod(shell.c_str(), 0755);
  TmuxRun run = StartOnDrive(drive.Path, {}, {{"COMSPEC", shell.string()}});
  ASSERT_TRUE(ReachEditor(run));
  EXPECT_EQ(RowOf(Capture(run), 2).substr(0, 8), "A>PLAN2 ");
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForText(run, "Bad file name in module"));
  DismissErrorReport(run);
  EXPECT_EQ(WaitForExit(run), 64);
  EXPECT_TRUE(WaitForText(run,
                          "runplot: Bad file name (64): "
                          "C:\\ACAD\\DWGS\\A>PLAN2.DWG is "));
  EXPECT_EQ(FileBytes(drive.Path / "ACAD/DWGS/PRT.BAT"), "");
  EXPECT_EQ(FileBytes(drive.Path / "QUE"), "PLAN1\r\nA>PLAN2\r\n");
}

}  // namespace

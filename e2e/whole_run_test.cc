// Whole runs of the program, from the introduction to the closing
// screen, with the files they leave behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

namespace fs = std::filesystem;

namespace {

// Names padded with blanks to eight columns, as the search writes them to QUE. A run that saves
// the list there leaves them without the padding, so this value also shows that the editor did not
// write QUE.
const std::string TwoDrawingsListing = "PLAN1   \r\nPLAN2   \r\n";
// The same script is expected whenever the questions keep their defaults, even when there are no
// drawings.
const std::string ShortScript =
    "4\r\n\r\nL\r\nY N 5 N I 0.00,0.00 13.50,22.00 Y N .457=1\r\n  0\r\n";

ScratchFolder TwoDrawingsDrive() {
  return ScratchDrive(
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"ACAD/DWGS/PLAN2.DWG", ""}});
}

std::string Repeat(char c, int count) { return std::string(count, c); }

// The six batch file lines of one drawing, count text as shown.
std::string DrawingLines(const std::string& count, const std::string& name,
                         const std::string& searchDir) {
  // The escapes are single bytes of code page 437, the PC's line-drawing characters, so each
  // counts as one column in the padding.
  std::string countText = "ECHO \xB3" + count + " File(s) to complete";
  std::string nextText = "ECHO \xB3 Next File is " + name + ".DWG";
  // Of the 40 characters, 5 are "ECHO " and 35 are shown. The blank and right edge make 37, the
  // width of the top border (1 + 25 + 8 + 2 + 1) and of the bottom one (1 + 35 + 1).
  countText.resize(40, ' ');
  nextText.resize(40, ' ');
  // The 38 blanks after the edge bring each text line to 80 characters before its CR LF.
  std::string rightEdge = " \xB3" + Repeat(' ', 38);
  return "ECHO \xD5" + Repeat('\xCD', 25) + " Status " + Repeat('\xCD', 2) +
         "\xB8\r\n" + countText + rightEdge + "\r\n" + nextText + rightEdge +
         "\r\n" + "ECHO \xD4" + Repeat('\xCD', 35) + "\xBE\r\n" + "ACAD " +
         searchDir + "\\" + name + " RX-1\r\n" + "STOP2\r\n";
}

// From the list editor on: F10 saves, a key passes the pause, Enter
// keeps the plot area and "N" asks for no changes.
bool SaveAndPlotWithDefaults(const TmuxRun& run) {
  // Keys go out only once the screen that takes them is up. True means that all the answers were
  // sent, not that the program has ended, so callers still wait for the exit.
  if (!WaitForEditor(run)) return false;
  SendKeys(run, {"F10"});
  if (!WaitForPause(run)) return false;
  SendKeys(run, {"Enter"});
  if (!WaitForPlotAreaQuestion(run)) return false;
  SendKeys(run, {"Enter"});
  if (!WaitForChangeQuestion(run)) return false;
  SendText(run, "N");
  SendKeys(run, {"Enter"});
  return true;
}

// The list line in columns 1 to 8 of an editor row, trailing blanks cut.
std::string ListLineShown(const std::string& row) {
  std::string line = row.substr(0, 8);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Whether the row shows the text in the PC's red (terminal colour 1).
bool ShownInRed(const std::string& row, const std::string& text) {
  size_t at = row.find(text);
  // Looks back from the text for the nearest escape sequence. If the text is missing, this
  // searches from the row's end, and the next line rejects the result.
  size_t escape = row.rfind("\x1b[", at);
  if (at == std::string::npos || escape == std::string::npos) return false;
  std::istringstream params(
      row.substr(escape + 2, row.find('m', escape) - escape - 2));
  // Compares whole parameters, so "0;31" matches through its second one while "131" does not.
  for (std::string param; std::getline(params, param, ';');)
    if (param == "31") return true;
  return false;
}

TEST(WholeRun, TypicalRunWritesTheBatchFileAndTheShortScript) {
  ScratchFolder scratch = TwoDrawingsDrive();
  // A reference into scratch, which therefore has to outlive every use of drive.
  const fs::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "PLAN1"));
  std::vector<std::string> editor = Capture(run);
  EXPECT_EQ(ListLineShown(RowOf(editor, 1)), "PLAN1");
  EXPECT_EQ(ListLineShown(RowOf(editor, 2)), "PLAN2");
  ASSERT_TRUE(SaveAndPlotWithDefaults(run));
  ASSERT_EQ(WaitForExit(run), 0);

  // The screen can still be read after the program has exited, so StopRun comes last.
  std::vector<std::string> closing = Capture(run);
  EXPECT_EQ(RowOf(closing, 3), "  Enter  RX1 PRT  to start processing.");
  std::string batch = FileBytes(drive / "ACAD/DWGS/PRT.BAT");
  // The count is of drawings still to do, this one included: 2 at PLAN1, then 1 at PLAN2.
  EXPECT_EQ(batch, "CLS\r\n" + DrawingLines(" 2", "PLAN1", "C:\\ACAD\\DWGS") +
                       DrawingLines(" 1", "PLAN2", "C:\\ACAD\\DWGS"));
  // CLS takes 5 bytes and each drawing 289 (44 + 82 + 82 + 44 + 30 + 7), so two drawings give 583.
  EXPECT_EQ(batch.size(), 583u);
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/RX-1.SCR"), ShortScript);
  EXPECT_EQ(FileBytes(drive / "QUE"), "PLAN1\r\nPLAN2\r\n");
  EXPECT_FALSE(fs::exists(drive / "TMP"));
  StopRun(run);
}

TEST(WholeRun, EscInTheEditorEndsTheRunWithoutOutputFiles) {
  ScratchFolder scratch = TwoDrawingsDrive();
  const fs::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "PLAN1"));
  // The first name may show before the rest of the editor is drawn, so Esc waits until the output
  // settles.
  WaitForQuiet(run);
  SendKeys(run, {"Escape"});
  ASSERT_EQ(WaitForExit(run), 0);

  for (const std::string& row : Capture(run)) EXPECT_EQ(row, "");
  EXPECT_FALSE(fs::exists(drive / "ACAD/DWGS/PRT.BAT"));
  EXPECT_FALSE(fs::exists(drive / "ACAD/DWGS/RX-1.SCR"));
  // The padded names remain: the search had already written QUE, and Esc saved nothing over it.
  EXPECT_EQ(FileBytes(drive / "QUE"), TwoDrawingsListing);
  StopRun(run);
}

TEST(WholeRun, NoDrawingsGivesABatchFileOfClsAndTheRedErrorLine) {
  // The text file makes the folder exist without any drawing in it, unlike a missing folder, where
  // the batch file cannot be created.
  ScratchFolder scratch = ScratchDrive({{"ACAD/DWGS/NOTES.TXT", "notes\r\n"}});
  const fs::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(SaveAndPlotWithDefaults(run));
  ASSERT_EQ(WaitForExit(run), 0);

  const std::string error = "* ERROR *  No Drawings to Process !  * ERROR *";
  EXPECT_EQ(RowOf(Capture(run), 3), "  " + error);
  EXPECT_TRUE(ShownInRed(RowOf(CaptureWithColours(run), 3), error))
      << RowOf(CaptureWithColours(run), 3);
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/PRT.BAT"), "CLS\r\n");
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/RX-1.SCR"), ShortScript);
  StopRun(run);
}

TEST(WholeRun, DrawingsWithATrailingBackslashDoublesItInThePaths) {
  ScratchFolder scratch = TwoDrawingsDrive();
  const fs::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive, {}, {{"DRAWINGS", "C:\\ACAD\\DWGS\\"}});
  // These steps are taken singly, so that the offered path can be read before Enter accepts it.
  ASSERT_TRUE(WaitForIntro(run));
  SendKeys(run, {"Space"});
  ASSERT_TRUE(WaitForFolderQuestion(run));
  EXPECT_EQ(RowOf(Capture(run), 3),
            "  Enter Path to Search < C:\\ACAD\\DWGS\\ >");
  SendKeys(run, {"Enter"});
  ASSERT_TRUE(SaveAndPlotWithDefaults(run));
  ASSERT_EQ(WaitForExit(run), 0);

  // DrawingLines adds its own backslash after the folder, which gives C:\ACAD\DWGS\\PLAN1.
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/PRT.BAT"),
            "CLS\r\n" + DrawingLines(" 2", "PLAN1", "C:\\ACAD\\DWGS\\") +
                DrawingLines(" 1", "PLAN2", "C:\\ACAD\\DWGS\\"));
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/RX-1.SCR"), ShortScript);
  EXPECT_EQ(RowOf(Capture(run), 3), "  Enter  RX1 PRT  to start processing.");
  StopRun(run);
}

// The editor works on the named file; the batch file still reads the
// list as the search wrote it, counting down from the edited file's one
// drawing.
TEST(WholeRun, CommandTailNamesTheFileTheEditorEdits) {
  ScratchFolder scratch = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""},
                                        {"ACAD/DWGS/PLAN2.DWG", ""},
                                        {"MYLIST", "OTHER\r\n"}});
  const fs::path& drive = scratch.Path;
  // The lower-case name still reaches the file MYLIST.
  TmuxRun run = StartOnDrive(drive, {"mylist"});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForText(run, "OTHER"));
  WaitForQuiet(run);
  // Typing replaces the character under the cursor, so OTHER becomes XTHER, not XOTHER.
  SendText(run, "X");
  ASSERT_TRUE(WaitForText(run, "XTHER"));
  ASSERT_TRUE(SaveAndPlotWithDefaults(run));
  ASSERT_EQ(WaitForExit(run), 0);

  EXPECT_EQ(FileBytes(drive / "MYLIST"), "XTHER\r\n");
  EXPECT_EQ(FileBytes(drive / "QUE"), TwoDrawingsListing);
  EXPECT_EQ(FileBytes(drive / "ACAD/DWGS/PRT.BAT"),
            "CLS\r\n" + DrawingLines(" 1", "PLAN1", "C:\\ACAD\\DWGS") +
                DrawingLines(" 0", "PLAN2", "C:\\ACAD\\DWGS"));
  StopRun(run);
}

// A missing folder is no error for the search (its list is empty); the
// batch file cannot be created there, and the report ends the run.
TEST(WholeRun, MissingDrawingsFolderEndsWithThePathNotFoundReport) {
  ScratchFolder scratch = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  const fs::path& drive = scratch.Path;
  TmuxRun run = StartOnDrive(drive, {}, {{"DRAWINGS", "C:\\NOWHERE"}});
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  // Checked before F10, while QUE still holds what the search wrote.
  EXPECT_EQ(FileBytes(drive / "QUE"), "");
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForErrorReport(run));

  bool reported = false;
  // Only the start of the row is compared, so neither the module named nor the row's position
  // matters.
  for (const std::string& row : Capture(run))
    reported |= row.rfind("Path not found in module ", 0) == 0;
  EXPECT_TRUE(reported);
  DismissErrorReport(run);
  // The report has to be dismissed before the program exits, and the failure shows in the status.
  EXPECT_EQ(WaitForExit(run), 76);
  EXPECT_FALSE(fs::exists(drive / "NOWHERE"));
  StopRun(run);
}

}  // namespace

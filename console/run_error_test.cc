/*
 * Checks what becomes of a run-time error once it is caught: the report on the screen, the exit
 * status, the fate of open files, the message texts and the address of the failing call. Caught
 * supplies errors by really raising them, so that their location is filled in as in a run. The
 * ConsoleTest cases write to the screen and to files under Scratch; the RunErrorMessages cases
 * only compare strings.
 */
#include "console/run_error.h"

#include <gtest/gtest.h>

#include <regex>

#include "console/channels.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "testutil/console_fixture.h"

namespace {

RunTimeError Caught(int code) {
  try {
    // The default location is this line, so with no CallerScope open all errors from Caught share
    // one address, whatever their code.
    RaiseError(code);
  } catch (const RunTimeError& error) {
    return error;
  }
  return {};
}

}  // namespace

using RunErrorTest = ConsoleTest;

// The report starts on row 2 because a line end precedes it. Its own line end and one more leave
// row 3 blank, the question stands on row 4, and the line end after the wait puts the cursor on
// row 5.
TEST_F(RunErrorTest, ReportOnTheScreenAndExitStatus) {
  WriteText("Folder <C:\\ACAD\\DWGS>", false);
  RunTimeError error = Caught(53);
  QueueKey("x");  // typed ahead: flushed, not taken as the answer
  EXPECT_EQ(ReportRunError(error), 53);
  std::string expected = "File not found in module RUNPLOT  at address " +
                         CodeAddress(error.Where);
  EXPECT_EQ(ScreenLine(1), "Folder <C:\\ACAD\\DWGS>");
  EXPECT_EQ(ScreenLine(2), expected);
  EXPECT_EQ(ScreenLine(3), "");
  EXPECT_EQ(ScreenLine(4), "Hit any key to return to system");
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(KeysWaiting(), 0u);
}

TEST_F(RunErrorTest, BreakIsWrittenAtTheCursorWithStatus130) {
  WriteText("Answer? abc", false);
  // Break gets no line end first, so its text joins the unfinished answer and the question moves
  // up to row 3.
  EXPECT_EQ(ReportRunError(RunTimeError{BreakError, {}}), 130);
  EXPECT_EQ(ScreenLine(1), "Answer? abc*Break*");
  EXPECT_EQ(ScreenLine(3), "Hit any key to return to system");
}

// QUE was closed before the error and keeps its line. PRT.BAT is still open for output, so its new
// text is dropped and the old contents remain.
TEST_F(RunErrorTest, ReportDiscardsUnfinishedOutputOnly) {
  WriteBytes(Scratch / "PRT.BAT", "old\r\n");
  OpenOutput("QUE.", 1);
  WriteFileText(1, "PLAN1", true);
  CloseChannel(1);
  OpenOutput("PRT.BAT", 1);
  WriteFileText(1, std::string(1500, 'p'), true);
  OpenInput("QUE.", 2);
  EXPECT_EQ(ReportRunError(Caught(61)), 61);
  EXPECT_EQ(ReadBytes(Scratch / "PRT.BAT"), "old\r\n");
  EXPECT_EQ(ReadBytes(Scratch / "QUE"), "PLAN1\r\n");
  OpenInput("QUE.", 1);  // every channel was closed
  OpenInput("QUE.", 2);
}

TEST(RunErrorMessages, Texts) {
  struct Case {
    int Code;
    const char* Text;
  } cases[] = {
      {5, "Illegal function call"},    {7, "Out of memory"},
      {52, "Bad file name or number"}, {53, "File not found"},
      {54, "Bad file mode"},           {55, "File already open"},
      {57, "Device I/O error"},        {61, "Disk full"},
      {62, "Input past end of file"},  {64, "Bad file name"},
      {67, "Too many files"},          {70, "Permission denied"},
      {71, "Disk not ready"},          {72, "Disk-media error"},
      {75, "Path/File access error"},  {76, "Path not found"},
      {BreakError, "*Break*"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorMessage(c.Code), c.Text);
}

TEST(RunErrorMessages, CodeAddressIsStablePerCallSite) {
  RunTimeError first[2];
  // Both errors come from the same line in Caught and must share an address; here and next differ
  // only in their line, so the line has to count too.
  for (RunTimeError& error : first) error = Caught(5);
  CodeLocation here = CodeLocation::current();
  CodeLocation next = CodeLocation::current();
  EXPECT_TRUE(std::regex_match(CodeAddress(first[0].Where),
                               std::regex("[0-9A-F]{4}:[0-9A-F]{4}")));
  EXPECT_EQ(CodeAddress(first[0].Where), CodeAddress(first[1].Where));
  EXPECT_NE(CodeAddress(here), CodeAddress(next));
  EXPECT_NE(CodeAddress(here), CodeAddress(first[0].Where));
}

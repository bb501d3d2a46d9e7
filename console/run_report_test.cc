/*
 * Raises run-time errors and checks what the user sees of them: the report on the screen, the exit
 * status, the address and the line for standard error. The first tests pass an error to
 * ReportRunError, then read the screen model, the keys left or the scratch folder. The others call
 * the text-building functions directly or compare the locations caught errors carry. Addresses
 * depend on source lines, so where the helpers' calls stand matters.
 */
#include "console/run_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "console/dos/channels.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "testutil/dos_fixture.h"

namespace {

RunTimeError Caught(int code) {
  try {
    // The location defaults to this call, so errors from here share one address whatever their
    // code, as long as no CallerScope is open.
    RaiseError(code);
  } catch (const RunTimeError& error) {
    return error;
  }
  return {};
}

}  // namespace

using RunErrorTest = DosTest;

TEST_F(RunErrorTest, ReportOnTheScreenAndExitStatus) {
  WriteText("Folder <C:\\ACAD\\DWGS>", false);
  RunTimeError error = Caught(53);
  QueueKey("x");  // typed ahead: flushed, not taken as the answer
  // With the typed-ahead key flushed, the wait finds none and raises; the report catches that and
  // still ends its line, leaving the cursor on row 5.
  EXPECT_EQ(ReportRunError(error), 53);
  // The module name is padded to eight characters, so the seven of RUNPLOT are followed by two
  // spaces.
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
  // Break skips the line end before its message, so the text joins the unfinished answer. Its code
  // is 0, which as a status would mean success, so 130 is returned instead.
  EXPECT_EQ(ReportRunError(RunTimeError{ErrorNumber::Break, {}}), 130);
  EXPECT_EQ(ScreenLine(1), "Answer? abc*Break*");
  EXPECT_EQ(ScreenLine(3), "Hit any key to return to system");
}

TEST_F(RunErrorTest, ReportDiscardsUnfinishedOutputOnly) {
  WriteBytes(Scratch / "PRT.BAT", "old\r\n");
  OpenOutput("QUE.", 1);
  WriteFileText(1, "PLAN1", true);
  CloseChannel(1);
  OpenOutput("PRT.BAT", 1);
  // Channel 1 is still open when the report runs, so these bytes are dropped and PRT.BAT keeps its
  // old contents.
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
      {ErrorNumber::Break, "*Break*"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorMessage(c.Code), c.Text);
}

TEST(RunErrorMessages, CodeAddressIsStablePerCallSite) {
  RunTimeError first[2];
  for (RunTimeError& error : first) error = Caught(5);
  // The line number enters the hash, so neighbouring lines are enough to give two addresses.
  CodeLocation here = CodeLocation::current();
  CodeLocation next = CodeLocation::current();
  EXPECT_TRUE(std::regex_match(CodeAddress(first[0].Where),
                               std::regex("[0-9A-F]{4}:[0-9A-F]{4}")));
  EXPECT_EQ(CodeAddress(first[0].Where), CodeAddress(first[1].Where));
  EXPECT_NE(CodeAddress(here), CodeAddress(next));
  EXPECT_NE(CodeAddress(here), CodeAddress(first[0].Where));
}

namespace {

// Takes a plain function pointer, so a lambda passed here cannot capture. An action that returns
// without raising is recorded as a failure, and the test goes on with an empty error of code 0.
RunTimeError FailureOf(void (*action)()) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no run-time error";
  return {};
}

// One statement that opens the file of the moment.
std::string OpenedName;
void OpenNamed() { OpenInput(OpenedName, 1); }
// Needs a line of its own: on OpenNamed's line it would have the same address.
void CreateNamed() { OpenOutput(OpenedName, 2); }

}  // namespace

// The address is the stage's statement, not the place inside the
// console where the failure was noticed.
TEST_F(RunErrorTest, AddressIsTheCallersStatementWhateverFails) {
  std::filesystem::create_directories(Scratch / "FOLDER");
  OpenedName = "MISSING";
  RunTimeError missing = FailureOf(OpenNamed);
  OpenedName = "FOLDER";
  RunTimeError folder = FailureOf(OpenNamed);
  OpenedName = "NOWHERE\\X";
  RunTimeError noPath = FailureOf(OpenNamed);
  EXPECT_EQ(missing.Code, 53);
  EXPECT_EQ(folder.Code, 75);
  EXPECT_EQ(noPath.Code, 76);
  EXPECT_EQ(CodeAddress(missing.Where), CodeAddress(folder.Where));
  EXPECT_EQ(CodeAddress(missing.Where), CodeAddress(noPath.Where));
  EXPECT_EQ(missing.Where.line(), folder.Where.line());
  EXPECT_STREQ(missing.Where.file_name(), __FILE__);

  OpenedName = "NOWHERE\\Y";
  RunTimeError created = FailureOf(CreateNamed);
  EXPECT_EQ(created.Code, 76);
  // Both errors are 76 for the same missing folder, so only the statement tells them apart.
  EXPECT_NE(CodeAddress(created.Where), CodeAddress(noPath.Where));

  // Operations that call others (WriteFormatted through WriteFileText,
  // a line read through the keyboard) still report the caller.
  RunTimeError format = FailureOf([] {
    OpenOutput("OUT", 1);
    WriteFormatted(1, "no field", {"x"});
  });
  EXPECT_EQ(format.Code, 5);
  EXPECT_STREQ(format.Where.file_name(), __FILE__);
  RunTimeError waited = FailureOf([] { WaitKey(); });
  EXPECT_EQ(waited.Code, 62);
  EXPECT_STREQ(waited.Where.file_name(), __FILE__);
  // Outside any operation, a raise keeps its own place.
  EXPECT_STREQ(Caught(5).Where.file_name(), __FILE__);
}

TEST(ErrorWhereLineTest, NamesTheFileSafelyForTheLocale) {
  struct Case {
    const char* Name;
    RunTimeError Error;
    bool Utf8;
    std::string Line;
  };
  // With UTF-8, byte 0x82 of the DOS name becomes C3 A9, while 0x1B and 0x7F in the host path
  // become question marks. In ASCII the same 0x82 becomes e, and the two bytes of the host path's
  // accented letter give a question mark each.
  const Case cases[] = {
      {"both names",
       {76, {}, {"C:\\NOWHERE\\PRT.BAT", "/d/NOWHERE/PRT.BAT"}},
       true,
       "runplot: Path not found (76): C:\\NOWHERE\\PRT.BAT is "
       "/d/NOWHERE/PRT.BAT\n"},
      {"no file", {62, {}, {}}, true, "runplot: Input past end of file (62)\n"},
      {"no host folder",
       {76, {}, {"Q:\\X", ""}},
       true,
       "runplot: Path not found (76): Q:\\X\n"},
      // A folder outside every drive has no DOS name: nothing is named
      // rather than a host path alone.
      {"no DOS name",
       {57, {}, {"", "/elsewhere/DWGS"}},
       true,
       "runplot: Device I/O error (57)\n"},
      {"code page 437 as UTF-8, controls in the host path",
       {53, {}, {"C:\\\x82T\xC9.\x1b", "/d/\xc3\xa9t\x1b[2J\x7f"}},
       true,
       "runplot: File not found (53): C:\\\xC3\xA9T\xE2\x95\x94.\xE2\x86\x90 "
       "is /d/\xc3\xa9t?[2J?\n"},
      {"ASCII",
       {53, {}, {"C:\\\x82T.\x1b", "/d/\xc3\xa9t\x9b"}},
       false,
       "runplot: File not found (53): C:\\eT.< is /d/??t?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ErrorWhereLine(c.Error, c.Utf8), c.Line);
  }
}

// An address depends only on the file's own name and the line, by a
// fixed rule: the same program built anywhere, at any time, reports the
// same address for the same statement.
TEST(CodeAddressTest, FixedForTheFileNameAndLine) {
  struct Case {
    const char* File;
    unsigned Line;
    const char* Address;
  };
  const Case cases[] = {
      {"output/batch_file.cc", 93, "FF2B:6EF5"},
      {"/build/elsewhere/output/batch_file.cc", 93, "FF2B:6EF5"},
      {"drawlist/drawing_search.cc", 49, "0158:337D"},
      {"drawlist/drawing_search.cc", 300, "0DE0:7E95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(CodeAddress(c.File, c.Line), c.Address);
  }
}

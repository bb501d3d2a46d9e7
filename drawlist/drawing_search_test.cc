/*
 * Runs the search stage on a scratch drive with queued keys, then checks the list file, the screen
 * and the errors raised. Some tests create drawings and let the listing be made from them; others
 * point COMSPEC at a script that records its arguments and supplies a fixed listing. On the host
 * the listing file "tmp." is TMP and the list file "QUE." is QUE. Keys, files and environment must
 * be set up before the stage is called, since it reads them as it runs.
 */
#include "drawlist/drawing_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/pc/key_codes.h"
#include "console/pc/screen.h"
#include "console/run_error.h"
#include "testutil/console_fixture.h"

namespace fs = std::filesystem;

namespace {

const char DefaultDir[] = "C:\\ACAD\\DWGS";

class DrawingSearchTest : public ConsoleTest {
 protected:
  // Empty files with these host names in a folder below the scratch
  // drive, created in the order given.
  void MakeFiles(const fs::path& folder,
                 const std::vector<std::string>& names) {
    fs::create_directories(Scratch / folder);
    for (const std::string& name : names)
      WriteBytes(Scratch / folder / name, "");
  }

  // Types the answer to the folder question and runs the stage.
  void Search(std::string_view answer) {
    // An empty answer leaves just the Enter, which accepts the proposed folder.
    QueueTyping(answer);
    QueueKeys({Keys::Enter});
    // Read anew for each search, so that a DRAWINGS value the test has just set takes effect.
    Settings = ReadRunSettings();
    Found = SearchDrawings(Settings);
  }

  // A stand-in command shell: records its arguments one per line in
  // ARGS and leaves the listing given as the listing file, or none.
  void FakeShell(std::string_view listing, bool leavesListing = true) {
    // The script copies the listing from a file, so its CR LF bytes need no quoting in shell text.
    WriteBytes(Scratch / "LISTING", listing);
    fs::path script = Scratch / "fakeshell.sh";
    // The shell's printf repeats its format for each argument, so "/C" and the whole command line
    // come out as two lines. The pipe and redirection in that command line are recorded, not
    // carried out.
    std::string text = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                       (Scratch / "ARGS").string() + "'\n";
    if (leavesListing)
      text += "cp '" + (Scratch / "LISTING").string() + "' '" +
              (Scratch / "TMP").string() + "'\n";
    WriteBytes(script, text);
    fs::permissions(script, fs::perms::owner_all);
    setenv("COMSPEC", script.c_str(), 1);
  }

  std::string ShellArguments() { return ReadBytes(Scratch / "ARGS"); }
  std::string ListFileBytes() { return ReadBytes(Scratch / "QUE"); }

  // Filled by Search; tests that go through ErrorOfSearch leave both untouched.
  RunSettings Settings;
  SearchResult Found;
};

const char Title[] = " D r a f t m e r e   M a n a g e r ";

// The list file expected for these names: each padded with blanks to 8 columns and ended by CR LF,
// so PLAN1 gives 5 letters, 3 blanks and 2 end bytes.
std::string Records(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    std::string record = name;
    record.resize(8, ' ');
    bytes += record + "\r\n";
  }
  return bytes;
}

TEST_F(DrawingSearchTest,
       DefaultFolderListsItsDrawingsSortedAndDrawsTheScreen) {
  MakeFiles("ACAD/DWGS", {"SITE.DWG", "PLAN2.DWG", "NOTES.TXT", "PLAN1.DWG"});
  Search("");

  EXPECT_EQ(Settings.WorkDir, DefaultDir);
  EXPECT_EQ(Found.SearchDir, DefaultDir);
  EXPECT_EQ(Settings.DrawingExt, "DWG");
  EXPECT_EQ(Found.ListFile, "QUE.");
  EXPECT_EQ(ListFileBytes(), Records({"PLAN1", "PLAN2", "SITE"}));
  EXPECT_FALSE(fs::exists(Scratch / "TMP"));

  EXPECT_EQ(ScreenLine(1), std::string("\xD5") + std::string(19, '\xCD') +
                               Title + std::string(19, '\xCD') + "\xB8");
  EXPECT_EQ(CellAttribute(1, 1), 0x70);
  EXPECT_EQ(ScreenLine(2), "");
  // The prompt is written with a blank after ">", which ScreenLine does not return at the end of a
  // row.
  EXPECT_EQ(ScreenLine(3), "  Enter Path to Search < C:\\ACAD\\DWGS >");
  EXPECT_EQ(ScreenLine(4), "  Search C:\\ACAD\\DWGS for .DWG Files");
  EXPECT_EQ(ScreenLine(5), "");
  // The labels start at columns 3, 19 and 33: 15 characters from column 3 end at 17, and 13 from
  // column 19 end at 31, leaving one blank between neighbours.
  EXPECT_EQ(ScreenLine(6), "  Searching...... Sorting...... Writing......");
  EXPECT_EQ(CellAttribute(6, 33), 0x07);
  EXPECT_EQ(ScreenLine(7), "");
  EXPECT_FALSE(ScreenContents().CursorVisible);
  // The last label ends its line on row 6, which puts the cursor at the start of row 7.
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(DrawingSearchTest, AnswerIsUpperCasedAndSearched) {
  MakeFiles("CAD/WORK", {"B.DWG", "A.DWG"});
  MakeFiles("ACAD/DWGS", {"PLAN1.DWG"});
  Search("c:\\cad\\work");

  // The answer changes the folder searched, not the one in the settings; PLAN1 in the default
  // folder would show up if that were searched instead.
  EXPECT_EQ(Settings.WorkDir, DefaultDir);
  EXPECT_EQ(Found.SearchDir, "C:\\CAD\\WORK");
  EXPECT_EQ(ScreenLine(3),
            "  Enter Path to Search < C:\\ACAD\\DWGS > c:\\cad\\work");
  EXPECT_EQ(ScreenLine(4), "  Search C:\\CAD\\WORK for .DWG Files");
  EXPECT_EQ(ListFileBytes(), Records({"A", "B"}));
}

struct CommandCase {
  const char* Drawings;  // nullptr: not set
  const char* Answer;
  const char* SearchDir;
  const char* CommandLine;
};

TEST_F(DrawingSearchTest, CommandLineCarriesTheFolderUnchanged) {
  const CommandCase cases[] = {
      {nullptr, "", DefaultDir, "DIR C:\\ACAD\\DWGS\\*.DWG | SORT > tmp."},
      {"", "", DefaultDir, "DIR C:\\ACAD\\DWGS\\*.DWG | SORT > tmp."},
      {nullptr, "c:\\cad\\work", "C:\\CAD\\WORK",
       "DIR C:\\CAD\\WORK\\*.DWG | SORT > tmp."},
      {nullptr, "C:\\", "C:\\", "DIR C:\\\\*.DWG | SORT > tmp."},
      {nullptr, "  d:\\job7  ", "D:\\JOB7",
       "DIR D:\\JOB7\\*.DWG | SORT > tmp."},
      {"c:\\jobs\\", "", "c:\\jobs\\", "DIR c:\\jobs\\\\*.DWG | SORT > tmp."},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.CommandLine);
    Settings = {};
    Found = {};
    if (c.Drawings)
      setenv("DRAWINGS", c.Drawings, 1);
    else
      unsetenv("DRAWINGS");
    FakeShell("");
    Search(c.Answer);
    // An empty DRAWINGS counts as not set.
    EXPECT_EQ(Settings.WorkDir,
              c.Drawings && *c.Drawings ? c.Drawings : DefaultDir);
    EXPECT_EQ(Found.SearchDir, c.SearchDir);
    EXPECT_EQ(ShellArguments(), std::string("/C\n") + c.CommandLine + "\n");
  }
}

// The folder "." is the scratch drive's root, searched here as C:\\*.DWG with the doubled
// backslash.
TEST_F(DrawingSearchTest, TrailingBackslashAnswerStillFindsTheRootsDrawings) {
  MakeFiles(".", {"A.DWG"});
  Search("C:\\");
  EXPECT_EQ(ListFileBytes(), Records({"A"}));
}

TEST_F(DrawingSearchTest, StoredOrderDoesNotMatterTheListingsSortDoes) {
  MakeFiles("ACAD/DWGS", {"C.DWG", "A.DWG", "B.DWG"});
  Search("");
  EXPECT_EQ(ListFileBytes(), Records({"A", "B", "C"}));
}

TEST_F(DrawingSearchTest, EveryOneOfManyDrawingsIsWritten) {
  std::vector<std::string> names;
  std::vector<std::string> files;
  // Files are created from D0600 down to D0001 while the expected names are built in rising order;
  // the zero padding makes text order agree with number order.
  for (int i = 600; i >= 1; --i) {
    char name[9];
    std::snprintf(name, sizeof name, "D%04d", i);
    names.insert(names.begin(), name);
    files.push_back(std::string(name) + ".DWG");
  }
  MakeFiles("ACAD/DWGS", files);
  Search("");
  EXPECT_EQ(ListFileBytes(), Records(names));
}

// A line is chosen by its name and extension columns, so the folder OLD passes, while headings,
// the lower-case dwg and the cut-off DW do not.
TEST_F(DrawingSearchTest, FolderWithTheExtensionIsTakenAndLowerCaseIsNot) {
  // The listing as a shell would write it, headings and totals included.
  FakeShell(
      "\r\n"
      " Directory of  C:\\ACAD\\DWGS\r\n"
      " Volume in drive C has no label\r\n"
      "        3 File(s)   1234567 bytes free\r\n"
      "A        DWG       10  1-01-90  12:00p\r\n"
      "LOW      dwg       10  1-01-90  12:00p\r\n"
      "OLD      DWG    <DIR>   1-01-90  12:00p\r\n"
      "SHORT    DW\r\n");
  Search("");
  EXPECT_EQ(ListFileBytes(), Records({"A", "OLD"}));
  EXPECT_FALSE(fs::exists(Scratch / "TMP"));
}

TEST_F(DrawingSearchTest, ExistingListingAndListFilesAreReplaced) {
  MakeFiles("ACAD/DWGS", {"PLAN1.DWG"});
  WriteBytes(Scratch / "TMP", "OLDTMP   DWG    1  1-01-90\r\n");
  // Three old records are longer than the one new record, so a file not emptied first would keep
  // some of their bytes.
  WriteBytes(Scratch / "QUE", Records({"STALE", "STALE2", "STALE3"}));
  Search("");
  EXPECT_EQ(ListFileBytes(), Records({"PLAN1"}));
  EXPECT_FALSE(fs::exists(Scratch / "TMP"));
}

TEST_F(DrawingSearchTest, EmptyOrMissingFolderGivesAnEmptyListFile) {
  MakeFiles("ACAD/DWGS", {"NOTES.TXT"});
  for (const char* answer : {"", "C:\\NOWHERE"}) {
    SCOPED_TRACE(answer);
    // Without this, row 6 could still show labels from the pass before.
    ResetScreen();
    WriteBytes(Scratch / "QUE", Records({"STALE"}));
    Search(answer);
    EXPECT_EQ(ListFileBytes(), "");
    EXPECT_FALSE(fs::exists(Scratch / "TMP"));
    // "Writing......" appears only when a line yields a record, so an empty list never shows it.
    EXPECT_EQ(ScreenLine(6), "  Searching...... Sorting......");
  }
}

// Gives the code of the run-time error that ended the search, or -1 when it succeeded. The caller
// queues the answer's Enter first, as the stage still asks for the folder.
int ErrorOfSearch() {
  try {
    SearchDrawings(ReadRunSettings());
  } catch (const RunTimeError& error) {
    return error.Code;
  }
  return -1;
}

TEST_F(DrawingSearchTest, ShellLeavingNoListingIsFileNotFound) {
  FakeShell("", false);
  QueueKeys({Keys::Enter});
  EXPECT_EQ(ErrorOfSearch(), 53);
  // The listing is opened before the list file, so its absence is found before QUE is created.
  EXPECT_FALSE(fs::exists(Scratch / "QUE"));
}

// A listing left by an earlier run never passes for this run's: it is
// deleted before the shell runs, so a shell that writes none is found
// out, and the list file stays as it was.
TEST_F(DrawingSearchTest, StaleListingIsDeletedBeforeTheShellRuns) {
  FakeShell("", false);
  WriteBytes(Scratch / "TMP", "OLDTMP   DWG    1  1-01-90\r\n");
  WriteBytes(Scratch / "QUE", Records({"MINE"}));
  QueueKeys({Keys::Enter});
  EXPECT_EQ(ErrorOfSearch(), 53);
  EXPECT_FALSE(fs::exists(Scratch / "TMP"));
  EXPECT_EQ(ListFileBytes(), Records({"MINE"}));
}

// One that cannot be deleted stops the run before the shell starts.
TEST_F(DrawingSearchTest, StaleListingThatCannotBeDeletedIsError75) {
  FakeShell("A        DWG       10  1-01-90\r\n");
  WriteBytes(Scratch / "TMP", "OLDTMP   DWG    1  1-01-90\r\n");
  // POSIX lets a read-only file be unlinked when its folder is writable, so the error expected
  // here depends on the file's own mode being honoured.
  chmod((Scratch / "TMP").c_str(), 0444);
  WriteBytes(Scratch / "QUE", Records({"MINE"}));
  QueueKeys({Keys::Enter});
  EXPECT_EQ(ErrorOfSearch(), 75);
  // The script writes ARGS as soon as it starts, so no ARGS means no shell ran.
  EXPECT_FALSE(fs::exists(Scratch / "ARGS"));
  EXPECT_EQ(ReadBytes(Scratch / "TMP"), "OLDTMP   DWG    1  1-01-90\r\n");
  EXPECT_EQ(ListFileBytes(), Records({"MINE"}));
}

TEST_F(DrawingSearchTest, ListFileThatCannotBeCreatedIsARunTimeError) {
  FakeShell("A        DWG       10  1-01-90\r\n");
  // A folder in the list file's place makes opening it for output fail.
  fs::create_directory(Scratch / "QUE");
  QueueKeys({Keys::Enter});
  // Any error code passes; the -1 of a search that succeeded does not.
  EXPECT_GT(ErrorOfSearch(), 0);
}

}  // namespace

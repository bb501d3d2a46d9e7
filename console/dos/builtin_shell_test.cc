/*
 * Checks RunBuiltinCommand by building a small folder tree under Scratch, running one command line
 * and comparing what it left there with the exact DOS lines expected. The fixture fills the
 * drawings folder before each test; a command redirected to "tmp." leaves TMP in Scratch, which is
 * read back as lines, so the file carries the result and the returned string is empty. Two
 * parameterized suites reuse that fixture, one pairing command lines with lines that must appear,
 * the other giving folder answers that may add nothing but TMP. Tests that need links, file times,
 * a changed environment or another current directory set these up before the command runs.
 */
#include "console/dos/builtin_shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "testutil/dos_fixture.h"
#include "testutil/dos_folder.h"
#include "testutil/error_capture.h"
#include "testutil/other_run.h"

namespace {

// The sizes differ from file to file, so a listed line also shows which file it came from. Adding
// an entry to the folder changes the line counts and "File(s)" totals that several tests expect.
class BuiltinShellTest : public DosTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the paths below are built on Scratch.
    DosTest::SetUp();
    Drawings = Scratch / "ACAD" / "DWGS";
    std::filesystem::create_directories(Drawings);
    // Stored in this order, so that only sorting gives A, B, C.
    MakeListedFile(Drawings / "C.DWG", 3);
    MakeListedFile(Drawings / "A.DWG", 1);
    MakeListedFile(Drawings / "B.DWG", 2);
    // A folder whose name fits *.DWG: it is listed with the files and counts towards the "6
    // File(s)" total.
    MakeListedFolder(Drawings / "X.DWG");
    MakeListedFile(Drawings / "plan1.dwg", 12345);
    MakeListedFile(Drawings / "longdrawingname.dwg", 4);
    // The one entry that *.DWG must pass over; it shows up only when the whole folder or its own
    // name is asked for.
    MakeListedFile(Drawings / "NOTES.TXT", 5);
  }

  std::vector<std::string> Listing() {
    // The DOS name "tmp." means TMP: the dot with nothing after it is dropped and a new file gets
    // upper case. This holds only while the command's current directory is Scratch.
    return CrLfLines(ReadBytes(Scratch / "TMP"));
  }

  std::filesystem::path Drawings;
};

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  // The whole line must be equal, so a column that is off by one blank counts as missing.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(BuiltinShellTest, SortedListingHasDosColumns) {
  EXPECT_EQ(RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\*.DWG | SORT > tmp."), "");
  std::vector<std::string> lines = Listing();
  // Ten lines: the volume, the folder, a blank line, six entries (A, B, C, LONGDR~1, PLAN1, X) and
  // the totals.
  ASSERT_EQ(lines.size(), 10u);
  // The blank line between the headings and the entries is sorted too, and an empty line comes
  // before all others.
  EXPECT_EQ(lines[0], "");
  // The totals line leads with blanks, so it sorts before the headings.
  EXPECT_EQ(lines[1].rfind("        6 File(s) ", 0), 0u) << lines[1];
  // Only the two ends of the totals line are compared, since the free space depends on the disk
  // the test runs on.
  EXPECT_TRUE(lines[1].ends_with(" bytes free")) << lines[1];
  // Both headings start with one blank, so the next letter decides and "Directory" comes before
  // "Volume".
  EXPECT_EQ(lines[2], " Directory of C:\\ACAD\\DWGS");
  EXPECT_EQ(lines[3], " Volume in drive C has no label");
  // The name fills eight columns, then come a blank, three columns of extension and the size
  // right-aligned in ten: "A", eight blanks, "DWG", nine blanks, "1".
  EXPECT_EQ(lines[4], "A        DWG         1 12-22-26   3:15p");
  EXPECT_EQ(lines[5], "B        DWG         2 12-22-26   3:15p");
  EXPECT_EQ(lines[6], "C        DWG         3 12-22-26   3:15p");
  // longdrawingname has fifteen letters, so it is listed by its alias: the first six letters and
  // "~1".
  EXPECT_EQ(lines[7], "LONGDR~1 DWG         4 12-22-26   3:15p");
  EXPECT_EQ(lines[8], "PLAN1    DWG     12345 12-22-26   3:15p");
  // For a folder, <DIR> takes the place of the size, and the date stays in the same column.
  EXPECT_EQ(lines[9], "X        DWG <DIR>     12-22-26   3:15p");
}

TEST_F(BuiltinShellTest, UnsortedListingKeepsHeadingsFirst) {
  RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\*.DWG > tmp.");
  std::vector<std::string> lines = Listing();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_EQ(lines[1], " Directory of C:\\ACAD\\DWGS");
  EXPECT_EQ(lines[2], "");
  // Without SORT the totals come last. The six entries at 3 to 8 are not compared, as their order
  // is that in which the folder is read.
  EXPECT_EQ(lines[9].rfind("        6 File(s) ", 0), 0u) << lines[9];
}

struct LineCase {
  // It becomes the end of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* Name;
  std::string CommandLine;
  std::vector<std::string> Lines;  // each must be in TMP
};

class BuiltinShellLineTest : public BuiltinShellTest,
                             public ::testing::WithParamInterface<LineCase> {};

TEST_P(BuiltinShellLineTest, WritesListingLines) {
  // Made for every case, but only the listing of the root folder expects it.
  MakeListedFile(Scratch / "ROOT.DWG", 7);
  RunBuiltinCommand(GetParam().CommandLine);
  std::vector<std::string> lines = Listing();
  // Other lines in TMP do not matter here, nor does the order; a case proves only that its own
  // lines are present.
  for (const std::string& line : GetParam().Lines) {
    EXPECT_TRUE(HasLine(lines, line)) << "missing: \"" << line << "\"";
  }
}

// The host file is plan1.dwg, so this line also shows that names are listed in upper case.
const std::string PlanLine = "PLAN1    DWG     12345 12-22-26   3:15p";

// Refusals such as "Path not found" are expected as lines in TMP: they pass through the
// redirection like a listing, even when the command after the pipe is the unknown one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltinShellLineTest,
    ::testing::Values(
        // A folder answer ending in "\" doubles the separator.
        LineCase{
            "DoubledBackslashListsRoot",
            "DIR C:\\\\*.DWG | SORT > tmp.",
            {" Directory of C:\\", "ROOT     DWG         7 12-22-26   3:15p"}},
        LineCase{"LowerCaseCommandLine",
                 "dir c:\\acad\\dwgs\\*.dwg | sort > tmp.",
                 {" Directory of C:\\ACAD\\DWGS", PlanLine}},
        LineCase{"SlashSeparatesFolders",
                 "DIR C:/ACAD/DWGS/*.DWG | SORT > tmp.",
                 {PlanLine}},
        LineCase{"NoDriveStartsAtRootOfC",
                 "DIR \\ACAD\\DWGS\\*.DWG > tmp.",
                 {" Directory of C:\\ACAD\\DWGS", PlanLine}},
        LineCase{"FolderAloneListsAll",
                 "DIR C:\\ACAD\\DWGS > tmp.",
                 {" Directory of C:\\ACAD\\DWGS", PlanLine,
                  "NOTES    TXT         5 12-22-26   3:15p"}},
        LineCase{"NameWithoutExtensionListsEveryExtension",
                 "DIR C:\\ACAD\\DWGS\\NOTES > tmp.",
                 {"NOTES    TXT         5 12-22-26   3:15p"}},
        LineCase{"NothingMatches",
                 "DIR C:\\ACAD\\*.DWG | SORT > tmp.",
                 {" Directory of C:\\ACAD", "File not found"}},
        LineCase{"MissingFolder",
                 "DIR C:\\NOSUCH\\*.DWG | SORT > tmp.",
                 {"Path not found"}},
        LineCase{"MissingDrive",
                 "DIR Q:\\ACAD\\*.DWG | SORT > tmp.",
                 {"Invalid drive specification"}},
        LineCase{"WildcardInFolder",
                 "DIR C:\\AC*\\*.DWG | SORT > tmp.",
                 {"File not found"}},
        LineCase{"OtherCommand",
                 "COPY A.DWG B.DWG > tmp.",
                 {"Bad command or file name"}},
        LineCase{"OtherPipedCommand",
                 "DIR C:\\ACAD\\DWGS\\*.DWG | MORE > tmp.",
                 {"Bad command or file name"}},
        LineCase{"SortWithSwitch",
                 "DIR C:\\ACAD\\DWGS\\*.DWG | SORT /R > tmp.",
                 {"Bad command or file name"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A host name that starts with its dot is listed with the dot in the
// name column, so the search takes no drawing without a name from it.
TEST_F(BuiltinShellTest, NameStartingWithItsDotKeepsItInTheNameColumn) {
  MakeListedFile(Drawings / ".dwg", 3);
  RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\*.DWG > tmp.");
  std::vector<std::string> lines = Listing();
  // The four characters of ".DWG" stand in the name column and the extension is blank: 4
  // characters, 17 blanks and the "3" make the same 22 columns as in other entries.
  EXPECT_TRUE(HasLine(lines, ".DWG                 3 12-22-26   3:15p"))
      << ::testing::PrintToString(lines);
}

TEST_F(BuiltinShellTest, LongNamesAreNotListedUnderTheEightThreeRules) {
  setenv("RUNPLOT_DOS_NAMES", "8.3", 1);
  RunBuiltinCommand("DIR C:\\ACAD\\DWGS > tmp.");
  std::string listing = ReadBytes(Scratch / "TMP");
  EXPECT_EQ(listing.find("LONGDRAW"), std::string::npos);
  EXPECT_EQ(listing.find("plan1"), std::string::npos);
  // The folder holds seven entries and no pattern narrows them, so six means that exactly one was
  // dropped. This rules out the alias LONGDR~1 as well, which the search for "LONGDRAW" would not
  // find.
  EXPECT_NE(listing.find("        6 File(s) "), std::string::npos);
}

// Names without an extension once copied from a null pointer (caught by
// the sanitizer build).
TEST_F(BuiltinShellTest, NamesWithoutExtensionHaveBlankExtensionColumns) {
  MakeListedFile(Drawings / "README", 9);
  MakeListedFolder(Drawings / "OLD");
  RunBuiltinCommand("DIR C:\\ACAD\\DWGS > tmp.");
  std::vector<std::string> lines = Listing();
  EXPECT_TRUE(HasLine(lines, "README               9 12-22-26   3:15p"));
  // The blank extension keeps its three columns, so <DIR> starts in column 14, as it does for
  // X.DWG.
  EXPECT_TRUE(HasLine(lines, "OLD          <DIR>     12-22-26   3:15p"));
}

TEST_F(BuiltinShellTest, ExistingFileOfAnyCaseIsReplacedInPlace) {
  // Longer than the new listing, so that old bytes would remain at the end if the file were
  // overwritten without being cut.
  WriteBytes(Scratch / "tmp", std::string(5000, 'o'));
  RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\*.DWG | SORT > tmp.");
  // On a host that tells letter cases apart, a second file TMP could appear beside tmp; the DOS
  // name has to find the existing one.
  EXPECT_FALSE(std::filesystem::exists(Scratch / "TMP"));
  std::string listing = ReadBytes(Scratch / "tmp");
  // Two letters are looked for because a single "o" also occurs in the heading " Directory of".
  EXPECT_EQ(listing.find("oo"), std::string::npos);
  EXPECT_NE(listing.find(PlanLine + "\r\n"), std::string::npos);
}

// What the interpreter may not write it leaves alone, at once: a file
// without its owner's write permission (whoever runs the program), a
// FIFO or a device in the file's place, a folder another run holds.
TEST_F(BuiltinShellTest, RedirectionLeavesAloneWhatItMayNotWrite) {
  const std::string line = "DIR C:\\ACAD\\DWGS\\*.DWG | SORT > ";
  WriteBytes(Scratch / "READONLY", "old");
  chmod((Scratch / "READONLY").c_str(), 0444);
  EXPECT_EQ(RunBuiltinCommand(line + "readonly"), "");
  EXPECT_EQ(ReadBytes(Scratch / "READONLY"), "old");

  // Nothing reads from this FIFO, so a plain open for writing would wait forever and the test
  // would hang instead of failing.
  ASSERT_EQ(mkfifo((Scratch / "FIFO").c_str(), 0666), 0);
  EXPECT_EQ(RunBuiltinCommand(line + "fifo"), "");
  EXPECT_EQ(RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\*.DWG > fifo"), "");
  struct stat info;
  // lstat looks at the entry itself: it must still be a FIFO, not an ordinary file put in its
  // place.
  EXPECT_TRUE(lstat((Scratch / "FIFO").c_str(), &info) == 0 &&
              S_ISFIFO(info.st_mode));

  std::filesystem::create_directory(Scratch / "held");
  OtherRun other((Scratch / "held").string());
  // Without a running second process nobody would hold the folder, and the checks below would
  // prove nothing.
  ASSERT_GT(other.Pid, 0);
  EXPECT_EQ(RunBuiltinCommand(line + "HELD\\TMP."), "");
  EXPECT_FALSE(std::filesystem::exists(Scratch / "held" / "TMP"));
}

// A link as the target is written through when it leads into a drive's
// folder; one that leads out of every drive's folder is 75, and what it
// leads to stays as it was.
TEST_F(BuiltinShellTest, RedirectionThroughALinkOnlyIntoTheDrives) {
  const std::string line = "DIR C:\\ACAD\\DWGS\\*.DWG | SORT > ";
  ScratchFolder outside(MakeScratchPath("runplot-outside"));
  WriteBytes(outside.Path / "ELSEWHERE", "outside");
  std::filesystem::create_symlink(outside.Path / "ELSEWHERE", Scratch / "OUT");
  EXPECT_EQ(ErrorOf([&] { RunBuiltinCommand(line + "out"); }), 75);
  EXPECT_EQ(ReadBytes(outside.Path / "ELSEWHERE"), "outside");
  // LISTING does not exist yet, so the link leads to nothing until the command creates the file
  // behind it.
  std::filesystem::create_symlink(Drawings / "LISTING", Scratch / "IN");
  RunBuiltinCommand(line + "in");
  // Read by the target's own path: had the link itself been replaced by a file, LISTING would not
  // be there.
  EXPECT_NE(ReadBytes(Drawings / "LISTING").find("PLAN1    DWG"),
            std::string::npos);
}

// An entry that cannot be examined because it leads nowhere (a link to
// nothing, links in a loop) is left out, as DOS could not list it; the
// rest of the folder is listed and nothing is raised.
TEST_F(BuiltinShellTest, EntriesLeadingNowhereAreLeftOut) {
  std::filesystem::create_symlink(Drawings / "NOWHERE", Drawings / "GONE.DWG");
  // Each link names the other, so following them fails with a different error (ELOOP) than the
  // link to a missing file above (ENOENT); both must be passed over.
  std::filesystem::create_symlink(Drawings / "LOOP2.DWG",
                                  Drawings / "LOOP1.DWG");
  std::filesystem::create_symlink(Drawings / "LOOP1.DWG",
                                  Drawings / "LOOP2.DWG");
  EXPECT_EQ(ErrorOf([] {
              RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\*.DWG | SORT > tmp.");
            }),
            0);
  const std::string listing = ReadBytes(Scratch / "TMP");
  // The fixture's five 8.3 drawings and its long name, by its alias.
  EXPECT_NE(listing.find("        6 File(s) "), std::string::npos) << listing;
  EXPECT_EQ(listing.find("GONE"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("LOOP"), std::string::npos) << listing;
}

TEST_F(BuiltinShellTest, WithoutRedirectionOutputIsReturned) {
  std::string output = RunBuiltinCommand("DIR C:\\ACAD\\DWGS\\A.DWG | SORT");
  EXPECT_NE(output.find("A        DWG         1 12-22-26   3:15p\r\n"),
            std::string::npos);
  // A file written in spite of the missing redirection would make this ten.
  EXPECT_EQ(TreeEntries(Scratch).size(), 9u);  // ACAD, DWGS and its seven
}

// Inside drive C:'s folder the current directory is C:'s current DOS
// folder: relative names and ".." start there, and the heading names
// the folder as DOS does.
TEST_F(BuiltinShellTest, RelativeNamesStartAtTheCurrentDosFolder) {
  std::filesystem::create_directories(Scratch / "DRAWINGS");
  MakeListedFile(Scratch / "DRAWINGS" / "SITE.DWG", 6);
  setenv("RUNPLOT_DRIVE_C", Scratch.c_str(), 1);
  // Makes \ACAD the current folder of C:, so "DWGS" and "C:DWGS" both mean \ACAD\DWGS, and "tmp."
  // lands in ACAD instead of Scratch.
  std::filesystem::current_path(Scratch / "ACAD");
  // In the second case the first ".." goes from \ACAD to the root and the next one stays there, so
  // the path still ends in \DRAWINGS.
  struct Case {
    const char* Path;
    const char* Heading;
    const char* Entry;
  } cases[] = {
      {"..\\DRAWINGS\\*.DWG", " Directory of C:\\DRAWINGS",
       "SITE     DWG         6 12-22-26   3:15p"},
      {"..\\..\\DRAWINGS", " Directory of C:\\DRAWINGS",
       "SITE     DWG         6 12-22-26   3:15p"},
      {"DWGS\\.\\*.DWG", " Directory of C:\\ACAD\\DWGS", PlanLine.c_str()},
      {"C:DWGS", " Directory of C:\\ACAD\\DWGS", PlanLine.c_str()},
      {"\\ACAD\\DWGS\\", " Directory of C:\\ACAD\\DWGS", PlanLine.c_str()},
  };
  for (const Case& c : cases) {
    RunBuiltinCommand("DIR " + std::string(c.Path) + " > tmp.");
    std::vector<std::string> lines =
        CrLfLines(ReadBytes(Scratch / "ACAD" / "TMP"));
    ASSERT_GE(lines.size(), 4u) << c.Path;
    EXPECT_EQ(lines[0], " Volume in drive C has no label") << c.Path;
    EXPECT_EQ(lines[1], c.Heading) << c.Path;
    EXPECT_TRUE(HasLine(lines, c.Entry)) << c.Path;
  }
  unsetenv("RUNPLOT_DRIVE_C");
}

void SetTimeOfDay(const std::filesystem::path& path, int hour, int minute) {
  struct tm when = {};
  // struct tm counts years from 1900 and months from 0, so month 11 is December.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 22;
  when.tm_hour = hour;
  when.tm_min = minute;
  // Lets mktime work out whether summer time applies; it reads the fields as local time, the clock
  // the listing shows.
  when.tm_isdst = -1;
  time_t stamp = mktime(&when);
  struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// DOS's twelve-hour clock: noon is 12:05p, the hour after midnight
// 12:05a.
TEST_F(BuiltinShellTest, TimesUseTheTwelveHourClock) {
  // The cases stand at the turns of the clock: hours 0 and 12 both print as 12, 11:59 is still
  // "a", and 13:00 becomes 1:00p with a blank before it to keep the column.
  struct Case {
    const char* Name;
    int Hour, Minute;
    const char* Line;
  } cases[] = {
      {"NOON.DWG", 12, 5, "NOON     DWG         1 12-22-26  12:05p"},
      {"NIGHT.DWG", 0, 5, "NIGHT    DWG         1 12-22-26  12:05a"},
      {"MORNING.DWG", 11, 59, "MORNING  DWG         1 12-22-26  11:59a"},
      {"AFTER.DWG", 13, 0, "AFTER    DWG         1 12-22-26   1:00p"},
  };
  std::filesystem::path folder = Scratch / "TIMES";
  std::filesystem::create_directories(folder);
  for (const Case& c : cases) {
    WriteBytes(folder / c.Name, "x");
    // Set after the write, which would otherwise put the current time back.
    SetTimeOfDay(folder / c.Name, c.Hour, c.Minute);
  }
  RunBuiltinCommand("DIR C:\\TIMES\\*.DWG > tmp.");
  std::vector<std::string> lines = Listing();
  for (const Case& c : cases) EXPECT_TRUE(HasLine(lines, c.Line)) << c.Name;
}

// Folder answers that would run or redirect something in a host shell.
class HostileFolderTest : public BuiltinShellTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileFolderTest, RunsNothingAndWritesOnlyTheListing) {
  std::vector<std::string> before = TreeEntries(Scratch);
  std::string plan = ReadBytes(Drawings / "plan1.dwg");
  // The answer is pasted in unquoted, as in "DIR C:\ACAD\DWGS > PWNED\*.DWG | SORT > tmp.", so its
  // own signs stand before the real pipe and redirection.
  std::string line = "DIR " + GetParam() + "\\*.DWG | SORT > tmp.";
  RunBuiltinCommand(line);
  std::vector<std::string> after = TreeEntries(Scratch);
  before.push_back("TMP");
  // TMP was added at the end, and the two lists are compared entry by entry, so their order has to
  // agree.
  std::sort(before.begin(), before.end());
  EXPECT_EQ(after, before);
  // An overwritten drawing would still have its name in the tree, so its bytes are compared as
  // well.
  EXPECT_EQ(ReadBytes(Drawings / "plan1.dwg"), plan);
  std::vector<std::string> lines = Listing();
  EXPECT_TRUE(HasLine(lines, "File not found") ||
              HasLine(lines, "Path not found"));
  for (const std::string& listed : lines) {
    // A listed entry has its name from the first column on, so five characters are enough to
    // recognize PLAN1.
    EXPECT_NE(listed.substr(0, 5), "PLAN1") << "listed a drawing for " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileFolderTest,
    ::testing::Values("X >C:\\ACAD\\DWGS\\PLAN1.DWG |",
                      "C:\\ACAD\\DWGS\\*.DWG >C:\\ACAD\\DWGS\\PLAN1.DWG |",
                      "C:\\ACAD\\DWGS > PWNED", "C:\\ACAD\\DWGS | touch PWNED",
                      "C:\\ACAD\\DWGS; touch PWNED",
                      "C:\\ACAD\\DWGS && touch PWNED", "$(touch PWNED)",
                      "`touch PWNED`", "C:\\ACAD\\DWGS < PWNED"));

}  // namespace

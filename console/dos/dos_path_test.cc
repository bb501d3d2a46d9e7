/*
 * Resolves DOS paths against real folders made under Scratch and compares the host folder, the
 * matched entry, the DOS form and the error number. A typical test builds a tree, sets RUNPLOT_
 * variables for drives or name rules, then calls ResolveDosPath; with no view open, each call
 * looks at the host anew. The last tests open a FolderView, where listings are kept and must
 * follow the run's own creates and deletes. The pattern and byte conversion tests touch no folder.
 */
#include "console/dos/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "console/dos/channels.h"
#include "testutil/dos_fixture.h"
#include "testutil/error_capture.h"
#include "testutil/scoped_env.h"

namespace fs = std::filesystem;

using DosPathTest = DosTest;

TEST_F(DosPathTest, EightThreeRulesMatchIgnoringCaseExactFirst) {
  setenv("RUNPLOT_DOS_NAMES", "8.3", 1);
  WriteBytes(Scratch / "que", "old");
  // DosComponent drops the trailing ".", leaving "QUE". No entry has exactly those bytes, so
  // MatchEntry goes through the folder and takes "que", whose upper-case form is the same.
  ResolvedPath resolved = ResolveDosPath("QUE.", false);
  ASSERT_EQ(resolved.Error, 0);
  EXPECT_EQ(resolved.LastName, "QUE");
  EXPECT_EQ(resolved.HostEntry, "que");
  EXPECT_EQ(HostPathOf(resolved), Scratch.string() + "/que");

  WriteBytes(Scratch / "Que", "other");
  // Both "que" and "Que" now match ignoring case. The lstat of the exact bytes comes before that
  // search, so the host's listing order cannot decide.
  EXPECT_EQ(ResolveDosPath("Que", false).HostEntry, "Que");
}

TEST_F(DosPathTest, NewFileIsNamedInUpperCase) {
  // With no entry to match, HostPathOf falls back on LastName, which EnterComponent has already
  // put in upper case.
  ResolvedPath resolved = ResolveDosPath("tmp.", false);
  ASSERT_EQ(resolved.Error, 0);
  EXPECT_EQ(resolved.HostEntry, "");
  EXPECT_EQ(HostPathOf(resolved), Scratch.string() + "/TMP");
}

TEST_F(DosPathTest, DrivesSeparatorsAndDots) {
  fs::create_directories(Scratch / "acad" / "dwgs");
  fs::create_directories(Scratch / "d-drive" / "Plans");
  // D: is not the current drive, so "d:..\plans\b" starts at D:'s root, where ".." has nothing to
  // remove.
  setenv("RUNPLOT_DRIVE_D", (Scratch / "d-drive").c_str(), 1);
  std::string root = Scratch.string();
  struct Case {
    const char* Name;
    std::string Folder;
    // Empty when the path ends in a separator: "C:/acad/dwgs/" splits into "", "acad", "dwgs" and
    // "", so dwgs is entered as a folder. In "\ACAD\DWGS" the last part is DWGS itself, which
    // stays a name within acad even though it is a folder.
    const char* Last;
  } cases[] = {
      {"C:\\ACAD\\DWGS\\\\PRT.BAT", root + "/acad/dwgs", "PRT.BAT"},
      {"C:/acad/dwgs/", root + "/acad/dwgs", ""},
      {"\\ACAD\\DWGS", root + "/acad", "DWGS"},
      {"c:\\..\\..\\ACAD\\.\\DWGS\\X", root + "/acad/dwgs", "X"},
      {"ACAD\\..\\..\\Q", root, "Q"},
      {"C:\\", root, ""},
      {"D:\\PLANS\\A.DWG", root + "/d-drive/Plans", "A.DWG"},
      {"d:..\\plans\\b", root + "/d-drive/Plans", "B"},
      {"C:\\ACAD\\DWGS\\VERYLONGNAME.TEXT", root + "/acad/dwgs",
       "VERYLONG.TEX"},
      {"C:\\ACAD\\DWGS\\NAME .TX ", root + "/acad/dwgs", "NAME.TX"},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved = ResolveDosPath(c.Name, false);
    EXPECT_EQ(resolved.Error, 0) << c.Name;
    EXPECT_EQ(resolved.HostFolder, c.Folder) << c.Name;
    EXPECT_EQ(resolved.LastName, c.Last) << c.Name;
  }
  unsetenv("RUNPLOT_DRIVE_D");
}

TEST_F(DosPathTest, LongComponentIsCutBeforeMatching) {
  fs::create_directories(Scratch / "LONGFOLD");
  WriteBytes(Scratch / "LONGFOLD" / "FILENAME.TXT", "x");
  // Each component is cut first, to "LongFold" and "FileName.Txt", and compared in upper case
  // afterwards; the uncut names would match nothing here.
  ResolvedPath resolved =
      ResolveDosPath("LongFolderName\\FileNameLong.Txt1", false);
  ASSERT_EQ(resolved.Error, 0);
  EXPECT_EQ(resolved.HostEntry, "FILENAME.TXT");
}

TEST_F(DosPathTest, Errors) {
  fs::create_directories(Scratch / "acad");
  WriteBytes(Scratch / "acad" / "file", "x");
  // The first case needs a Q: without a folder, whatever environment the tests were started in.
  unsetenv("RUNPLOT_DRIVE_Q");
  struct Case {
    const char* Name;
    // Passed as allowPatterns, which covers the last component alone: "*\X" is error 64 even when
    // it is true.
    bool Patterns;
    // 76 when a drive or a folder on the way is missing, or is a file as in "ACAD\FILE\X"; 64 when
    // the name itself cannot be a DOS name. "1:\X" fails as a drive letter, "AC:B" because its
    // colon is not the second character, ".PROFILE" for its empty base and "A.B.C" for its second
    // dot.
    int Error;
  } cases[] = {
      {"Q:\\X", false, 76},         {"\\MISSING\\X", false, 76},
      {"ACAD\\FILE\\X", false, 76}, {"A\"B", false, 64},
      {"A+B", false, 64},           {"A,B", false, 64},
      {"AC:B", false, 64},          {"A;B", false, 64},
      {"A<B", false, 64},           {"A=B", false, 64},
      {"A>B", false, 64},           {"[AB]", false, 64},
      {"A|B", false, 64},           {"A\tB", false, 64},
      {"*.DWG", false, 64},         {"A?", false, 64},
      {"*\\X", true, 64},           {"A.B.C", false, 64},
      {".PROFILE", false, 64},      {"1:\\X", false, 64},
      {"ACAD\\*.*", true, 0},       {"ACAD\\PLAN?.DWG", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveDosPath(c.Name, c.Patterns).Error, c.Error) << c.Name;
  }
}

TEST_F(DosPathTest, MissingDriveFolderIsPathNotFound) {
  // DriveRoot gives an empty root for a folder that does not exist, so the path fails before its
  // components are looked at.
  setenv("RUNPLOT_DRIVE_E", (Scratch / "absent").c_str(), 1);
  EXPECT_EQ(ResolveDosPath("E:\\X", false).Error, 76);
  unsetenv("RUNPLOT_DRIVE_E");
}

// With drive C: at D and the current directory at D/ACAD, C:'s current
// DOS folder is C:\ACAD: relative names start there and ".." climbs to
// the drive's root, as on DOS.
TEST_F(DosPathTest, CurrentDirectoryInsideADriveIsItsCurrentDosFolder) {
  fs::create_directories(Scratch / "D" / "ACAD" / "DWGS");
  fs::create_directories(Scratch / "D" / "DRAWINGS");
  fs::create_directories(Scratch / "E" / "JOBS");
  // This path begins with the same characters as E:'s folder but lies outside it: LiesInFolder
  // wants a "/" right after the folder's name and finds "L".
  fs::create_directories(Scratch / "ELSEWHERE");
  // Moves C: from Scratch down to D; otherwise ELSEWHERE would lie inside C: and no case could
  // stand outside every drive.
  setenv("RUNPLOT_DRIVE_C", (Scratch / "D").c_str(), 1);
  setenv("RUNPLOT_DRIVE_E", (Scratch / "E").c_str(), 1);
  std::string c = (Scratch / "D").string(), e = (Scratch / "E").string();
  struct Case {
    const char* Here;  // the current directory below Scratch
    const char* Name;
    std::string Folder;
    const char* Last;
    char Drive;
    // Built from the drive's root with the DOS name of each folder entered. From D/ACAD,
    // "..\..\..\DRAWINGS" drops ACAD at the first ".." and nothing at the next two, which leaves
    // "C:\".
    const char* DosFolder;
  } cases[] = {
      {"D/ACAD", "..\\DRAWINGS\\X", c + "/DRAWINGS", "X", 'C', "C:\\DRAWINGS"},
      {"D/ACAD", "..\\..\\..\\DRAWINGS", c, "DRAWINGS", 'C', "C:\\"},
      {"D/ACAD", "DWGS\\X", c + "/ACAD/DWGS", "X", 'C', "C:\\ACAD\\DWGS"},
      {"D/ACAD", "C:DWGS\\X", c + "/ACAD/DWGS", "X", 'C', "C:\\ACAD\\DWGS"},
      {"D/ACAD", "c:..\\drawings\\", c + "/DRAWINGS", "", 'C', "C:\\DRAWINGS"},
      {"D/ACAD", "C:", c + "/ACAD", "", 'C', "C:\\ACAD"},
      {"D/ACAD", "\\DRAWINGS\\X", c + "/DRAWINGS", "X", 'C', "C:\\DRAWINGS"},
      {"D/ACAD", "C:\\ACAD\\X", c + "/ACAD", "X", 'C', "C:\\ACAD"},
      // Another drive's letter with a relative name: its root.
      {"D/ACAD", "E:JOBS\\X", e + "/JOBS", "X", 'E', "E:\\JOBS"},
      // Inside E: only, E: is the current drive.
      {"E/JOBS", "..\\X", e, "X", 'E', "E:\\"},
      {"E/JOBS", "\\JOBS\\X", e + "/JOBS", "X", 'E', "E:\\JOBS"},
      {"E/JOBS", "C:ACAD\\X", c + "/ACAD", "X", 'C', "C:\\ACAD"},
      // Outside every drive: relative names stay below the current
      // directory, "\" is the root of C:.
      {"ELSEWHERE", "..\\..\\Q", (Scratch / "ELSEWHERE").string(), "Q", 0, ""},
      {"ELSEWHERE", "\\DRAWINGS\\X", c + "/DRAWINGS", "X", 'C', "C:\\DRAWINGS"},
      {"ELSEWHERE", "C:ACAD\\X", c + "/ACAD", "X", 'C', "C:\\ACAD"},
  };
  for (const Case& k : cases) {
    // No view is open, so ResolveDosPath asks for the current directory again in each case; a kept
    // one would still be that of the case before.
    fs::current_path(Scratch / k.Here);
    ResolvedPath resolved = ResolveDosPath(k.Name, false);
    EXPECT_EQ(resolved.Error, 0) << k.Here << " " << k.Name;
    EXPECT_EQ(resolved.HostFolder, k.Folder) << k.Here << " " << k.Name;
    EXPECT_EQ(resolved.LastName, k.Last) << k.Here << " " << k.Name;
    EXPECT_EQ(resolved.Drive, k.Drive) << k.Here << " " << k.Name;
    EXPECT_EQ(resolved.DosFolder, k.DosFolder) << k.Here << " " << k.Name;
  }
  fs::current_path(Scratch / "E" / "JOBS");
  EXPECT_EQ(CurrentDosDrive(), 'E');
  fs::current_path(Scratch / "ELSEWHERE");
  // The fallback letter, though a relative name resolved from here has Drive 0.
  EXPECT_EQ(CurrentDosDrive(), 'C');
  unsetenv("RUNPLOT_DRIVE_C");
  unsetenv("RUNPLOT_DRIVE_E");
}

// Both sides become 11 characters, 8 for the name and 3 for the extension, filled with blanks.
// "PLAN?.DWG" matches PLAN.DWG because "?" accepts a blank, but not PLAN12.DWG, whose "2" meets a
// blank in the pattern. "*" alone leaves the extension blank, so it matches only names without
// one.
TEST(DosNames, PatternsMatchAsDosDoes) {
  struct Case {
    const char* Pattern;
    const char* Name;
    bool Matches;
  } cases[] = {
      {"*.*", "PLAN1.DWG", true},
      {"*.*", "QUE", true},
      {"*.DWG", "PLAN1.DWG", true},
      {"*.DWG", "PLAN1.DWF", false},
      {"*", "QUE", true},
      {"*", "PLAN1.DWG", false},
      {"PLAN?.DWG", "PLAN1.DWG", true},
      {"PLAN?.DWG", "PLAN.DWG", true},
      {"PLAN?.DWG", "PLAN12.DWG", false},
      {"P*.D*", "PLAN1.DWG", true},
      {"TMP", "TMP", true},
      {"TMP", "TMP.X", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosPatternMatches(c.Pattern, c.Name), c.Matches)
        << c.Pattern << " " << c.Name;
  }
}

TEST(DosNames, HostBytesUnderEachRules) {
  struct Case {
    const char* Rules;
    // Under 8.3 the bytes become UTF-8: 0x84 turns into C3 A4, and the two line-drawing characters
    // into three bytes each. Under DOSBox's rules they pass unchanged, also when the variable is
    // unset.
    std::string Host;  // of the DOS name "PL" 0x84 "N" 0xC9 0xCD
  } cases[] = {
      {"8.3", "PL\xC3\xA4N\xE2\x95\x94\xE2\x95\x90"},
      {"dosbox", "PL\x84N\xC9\xCD"},
      {nullptr, "PL\x84N\xC9\xCD"},
  };
  std::string text = "PL\x84N\xC9\xCD";
  for (const Case& c : cases) {
    ScopedEnv rules("RUNPLOT_DOS_NAMES", c.Rules);
    EXPECT_EQ(HostNameFromDos(text), c.Host) << c.Rules;
    EXPECT_EQ(DosTextFromHost(c.Host), text) << c.Rules;
  }
}

// Under DOSBox's rules a DOS name reaches the host entry that DOSBox
// gives it, folders as well as files, and a folder shows by its alias.
TEST_F(DosPathTest, AliasesReachTheirHostEntries) {
  fs::create_directories(Scratch / "Long Folder Name");
  WriteBytes(Scratch / "Long Folder Name" / "Floorplan-level2.dwg", "f");
  WriteBytes(Scratch / "Long Folder Name" / "pl\xC3\xA4n3.dwg", "p");
  // The typed alias is put in upper case before it is compared, and at exactly 8 characters
  // "longfo~1" survives the cut to 8.3.
  ResolvedPath resolved = ResolveDosPath("C:\\longfo~1\\FLOORP~1.DWG", false);
  ASSERT_EQ(resolved.Error, 0);
  EXPECT_EQ(resolved.HostEntry, "Floorplan-level2.dwg");
  EXPECT_EQ(resolved.DosFolder, "C:\\LONGFO~1");
  // DOSBox's rules take host bytes as they are, so the UTF-8 "ä" counts as two characters; the
  // base is then 6 long and needs no alias.
  EXPECT_EQ(ResolveDosPath("LONGFO~1\\PL\xC3\xA4N3.DWG", false).HostEntry,
            "pl\xC3\xA4n3.dwg");
  // Code page 437's "ä" is another byte, so another name.
  EXPECT_EQ(ResolveDosPath("LONGFO~1\\PL\x84N3.DWG", false).HostEntry, "");
}

TEST_F(DosPathTest, CaseVariantsAreTheNamesDosBoxListsThemBy) {
  for (const char* name : {"plan1.dwg", "Plan1.Dwg", "PLAN1.DWG"})
    WriteBytes(Scratch / name, name);
  // The host lists them in an order of its own; DOSBox follows it.
  std::vector<std::string> listed;
  for (const auto& entry : fs::directory_iterator(Scratch))
    listed.push_back(entry.path().filename().string());
  // The lines below index three entries, so a stray file in Scratch must stop the test here.
  ASSERT_EQ(listed.size(), 3u);
  // All three names are PLAN1.DWG in upper case: the first listed keeps it, and the later ones get
  // "~1" and "~2" in listing order.
  EXPECT_EQ(ResolveDosPath("PLAN1.DWG", false).HostEntry, listed[0]);
  EXPECT_EQ(ResolveDosPath("plan1~1.dwg", false).HostEntry, listed[1]);
  EXPECT_EQ(ResolveDosPath("PLAN1~2.DWG", false).HostEntry, listed[2]);
}

// A view keeps what it read for its own stage only: a file another
// program made between two stages is found by the second.
TEST_F(DosPathTest, AFolderChangedBetweenTwoViewsIsSeenAsItIsNow) {
  fs::create_directories(Scratch / "ACAD");
  {
    // This lookup keeps an empty listing of ACAD. Leaving the block brings the view depth to 0,
    // which discards it; a view still open around both blocks would keep it alive.
    FolderView stage;
    EXPECT_EQ(ResolveDosPath("ACAD\\PLAN1.DWG", false).HostEntry, "");
  }
  WriteBytes(Scratch / "ACAD" / "plan1.dwg", "x");
  fs::remove(Scratch / "ACAD" / "PLAN1.DWG");
  {
    FolderView stage;
    EXPECT_EQ(ResolveDosPath("ACAD\\PLAN1.DWG", false).HostEntry, "plan1.dwg");
  }
  fs::remove(Scratch / "ACAD" / "plan1.dwg");
  // A listing left from the second view would still answer with plan1.dwg here.
  FolderView stage;
  EXPECT_EQ(ResolveDosPath("ACAD\\PLAN1.DWG", false).HostEntry, "");
}

// Within a view the run's own creates and deletes are seen by the next
// operation in the folder, and the DOS names of the others follow, as a
// fresh look at the folder gives them.
TEST_F(DosPathTest, TheRunsOwnFilesAreSeenWithinAView) {
  WriteBytes(Scratch / "long name one.dwg", "1");
  WriteBytes(Scratch / "long name two.dwg", "2");
  FolderView stage;
  // Besides checking that QUE is absent, this makes the view read and keep Scratch's listing, so
  // that the create below has a kept listing to bring up to date.
  EXPECT_EQ(ResolveDosPath("QUE", false).HostEntry, "");
  OpenOutput("QUE", 1);
  WriteFileText(1, "PLAN1", true);
  CloseChannel(1);
  // The listing was read before QUE existed, so this holds only if the create updated it or had it
  // read again.
  EXPECT_EQ(ResolveDosPath("QUE", false).HostEntry, "QUE");
  OpenInput("QUE", 1);
  EXPECT_EQ(ReadFileLine(1), "PLAN1");
  CloseChannel(1);
  DeleteFiles("QUE");
  EXPECT_EQ(ResolveDosPath("QUE", false).HostEntry, "");
  EXPECT_EQ(ErrorOf([] { OpenInput("QUE", 1); }), 53);

  // The first alias goes; the other takes its name.
  std::string first = ResolveDosPath("LONGNA~1.DWG", false).HostEntry;
  // With an empty name, Scratch / first would be the folder itself, and the check after the delete
  // would mean nothing.
  ASSERT_FALSE(first.empty());
  // Taken before the delete, since NoteHostFileGone hands out the DOS names afresh and this entry
  // then stops being "~2".
  std::string second = ResolveDosPath("LONGNA~2.DWG", false).HostEntry;
  DeleteFiles("LONGNA~1.DWG");
  EXPECT_FALSE(fs::exists(Scratch / first));
  EXPECT_EQ(ResolveDosPath("LONGNA~1.DWG", false).HostEntry, second);
  // Sets the view depth to 0, so the last lookup reads the folder itself and confirms the names
  // worked out in the kept listing. Declared after stage, it is destroyed first and restores the
  // depth before stage counts it down.
  FreshFolderView now;
  EXPECT_EQ(ResolveDosPath("LONGNA~1.DWG", false).HostEntry, second);
}

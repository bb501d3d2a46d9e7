// Every line of PRT.BAT opens, on the DOS side, the drawing the user
// reviewed under its name: a folder where two host files have one DOS
// name, a name no DOS name opens, and a folder that changed while the
// list was reviewed end the run before PRT.BAT is complete.  DOSBox's
// answers for the same folders are in the tables, and are asked again
// where DOSBox is installed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/dosbox_steps.h"
#include "e2e/run_steps.h"
#include "e2e/scripted_run.h"
#include "e2e/tmux_harness.h"

namespace {

namespace fs = std::filesystem;

// A drive in memory (tmpfs, which lists a folder newest first), its
// C:\ACAD\DWGS holding each file with its own name as its bytes, made
// so that the folder lists them in the order given.  Empty when there is
// no tmpfs to make it on.
std::optional<ScratchFolder> DriveListing(
    const std::vector<std::string>& listed) {
  std::string pattern = "/dev/shm/runplot-drive-XXXXXX";
  if (!fs::is_directory("/dev/shm") || mkdtemp(pattern.data()) == nullptr)
    return std::nullopt;
  ScratchFolder drive{fs::path(pattern)};
  fs::create_directories(drive.Path / "ACAD" / "DWGS");
  for (auto name = listed.rbegin(); name != listed.rend(); ++name)
    WriteBytes(drive.Path / "ACAD" / "DWGS" / *name, *name);
  return drive;
}

// The batch file's entry for one drawing of a run with the defaults.
std::string Entry(const std::string& count, const std::string& name) {
  const std::string bar = "\xB3";
  const std::string rightEdge = " " + bar + std::string(38, ' ');
  std::string next = " Next File is " + name + ".DWG";
  return "ECHO \xD5" + std::string(25, '\xCD') + " Status " +
         std::string(2, '\xCD') + "\xB8\r\n" + "ECHO " + bar + count +
         " File(s) to complete" + std::string(12, ' ') + rightEdge + "\r\n" +
         "ECHO " + bar + next + std::string(34 - next.size(), ' ') + rightEdge +
         "\r\n" + "ECHO \xD4" + std::string(35, '\xCD') + "\xBE\r\n" +
         "ACAD C:\\ACAD\\DWGS\\" + name + " RX-1\r\n" + "STOP2\r\n";
}

struct DosboxAnswer {
  std::string DosName;  // typed at DOSBox's prompt
  std::string Opens;    // the host file TYPE shows; empty: "not found"
};

struct CollisionCase {
  const char* Name;
  std::vector<std::string> Listed;  // host names, in the host's order
  // What DOSBox lists (DIR, sorted stems) and opens for the same folder.
  std::vector<std::string> DosboxLists;
  std::vector<DosboxAnswer> DosboxOpens;
  int Status;
  std::string Batch;   // PRT.BAT afterwards (before: "OLD\r\n")
  std::string Report;  // standard error, "@" for the host folder
};

std::string Replaced(std::string text, const std::string& folder) {
  for (size_t at = text.find('@'); at != std::string::npos;
       at = text.find('@', at + folder.size()))
    text.replace(at, 1, folder);
  return text;
}

// The stems of the .DWG entries of a DIR listing, sorted.
std::vector<std::string> ListedStems(const std::string& listing) {
  std::vector<std::string> stems;
  for (const std::string& line : CrLfLines(listing)) {
    if (line.size() < 13 || line.substr(9, 3) != "DWG") continue;
    std::string stem = line.substr(0, 8);
    stem.erase(stem.find_last_not_of(' ') + 1);
    stems.push_back(stem);
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

// DOSBox's own answers for the folder: its DIR, and the file its TYPE
// shows for each name (the files hold their host names).
void ExpectDosboxAgrees(const fs::path& drive, const CollisionCase& c) {
  std::vector<std::string> commands = {
      "DIR C:\\ACAD\\DWGS\\*.DWG > C:\\DIR.TXT"};
  std::string batch;
  for (size_t i = 0; i < c.DosboxOpens.size(); ++i) {
    batch += "TYPE C:\\ACAD\\DWGS\\" + c.DosboxOpens[i].DosName + " > C:\\T" +
             std::to_string(i) + ".TXT\r\n";
  }
  WriteBytes(drive / "TYPES.BAT", batch);
  commands.push_back("CALL C:\\TYPES.BAT");
  ASSERT_EQ(RunInDosbox(drive, commands), 0);
  EXPECT_EQ(ListedStems(FileBytes(drive / "DIR.TXT")), c.DosboxLists);
  for (size_t i = 0; i < c.DosboxOpens.size(); ++i) {
    std::string shown = FileBytes(drive / ("T" + std::to_string(i) + ".TXT"));
    SCOPED_TRACE(c.DosboxOpens[i].DosName);
    if (c.DosboxOpens[i].Opens.empty()) {
      EXPECT_NE(shown.find("not found"), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, c.DosboxOpens[i].Opens);
    }
  }
}

const std::string E4 = "\xE4";

// The standard error line that names the error, after the report.
std::string ErrorLine(const std::string& report) {
  size_t at = report.find("runplot: ");
  return at == std::string::npos ? report : report.substr(at);
}

TEST(PlotAsReviewed, OneDosNameOneDrawing) {
  const CollisionCase cases[] = {
      {"a DOS copy listed before the long name",
       {"FLOORP~1.DWG", "Floorplan-level2.dwg"},
       {"FLOORP~1", "FLOORP~1"},
       {{"FLOORP~1.DWG", "FLOORP~1.DWG"}, {"FLOORP~2.DWG", ""}},
       58,
       "",
       "runplot: File already exists (58): C:\\ACAD\\DWGS\\FLOORP~1.DWG is "
       "@/FLOORP~1.DWG and @/Floorplan-level2.dwg\n"},
      {"the long name listed first has the alias to itself",
       {"Floorplan-level2.dwg", "FLOORP~1.DWG"},
       {"FLOORP~1", "FLOORP~2"},
       {{"FLOORP~1.DWG", "Floorplan-level2.dwg"},
        {"FLOORP~2.DWG", "FLOORP~1.DWG"}},
       0,
       "CLS\r\n" + Entry(" 2", "FLOORP~1") + Entry(" 1", "FLOORP~2"),
       ""},
      {"case variants of a DOS copy",
       {"FLOORP~1.DWG", "FLOORP~1.dwg"},
       {"FLOORP~1", "FLOORP~1"},
       {{"FLOORP~1.DWG", "FLOORP~1.DWG"}, {"FLOORP~2.DWG", ""}},
       58,
       "",
       "runplot: File already exists (58): C:\\ACAD\\DWGS\\FLOORP~1.DWG is "
       "@/FLOORP~1.DWG and @/FLOORP~1.dwg\n"},
      {"two long names after a DOS copy of their alias",
       {"FLOORP~1.DWG", "Floorplan-a.dwg", "Floorplan-c.dwg"},
       {"FLOORP~1", "FLOORP~1", "FLOORP~2"},
       {{"FLOORP~1.DWG", "FLOORP~1.DWG"}, {"FLOORP~2.DWG", "Floorplan-c.dwg"}},
       58,
       "",
       "runplot: File already exists (58): C:\\ACAD\\DWGS\\FLOORP~1.DWG is "
       "@/FLOORP~1.DWG and @/Floorplan-a.dwg\n"},
      {"long names of one stem alone",
       {"Floorplan-a.dwg", "Floorplan-c.dwg"},
       {"FLOORP~1", "FLOORP~2"},
       {{"FLOORP~1.DWG", "Floorplan-a.dwg"},
        {"FLOORP~2.DWG", "Floorplan-c.dwg"}},
       0,
       "CLS\r\n" + Entry(" 2", "FLOORP~1") + Entry(" 1", "FLOORP~2"),
       ""},
      // Listed as DOSBox lists them, but no DOS name opens them.
      {"a name of a byte that is not UTF-8",
       {E4 + ".dwg"},
       {E4},
       {{E4 + ".DWG", ""}, {E4 + ".dwg", ""}},
       64,
       "",
       "runplot: Bad file name (64): C:\\ACAD\\DWGS\\\xCE\xA3.DWG is "
       "@/?.dwg\n"},
      {"a UTF-8 name",
       {"pl\xC3\xA4n3.dwg"},
       {"PL\xC3\xA4N3"},
       {{"PL\xC3\xA4N3.DWG", ""}},
       64,
       "",
       "runplot: Bad file name (64): C:\\ACAD\\DWGS\\PL\xE2\x94\x9C\xC3\xB1N3"
       ".DWG is @/pl\xC3\xA4n3.dwg\n"},
      // DOS opens the device for these, and "<" is a redirection in a
      // batch line (DOSBox's TYPE would wait at its console for CON).
      {"a device's name",
       {"PLAN1.DWG", "CON.DWG"},
       {"CON", "PLAN1"},
       {},
       64,
       "",
       "runplot: Bad file name (64): C:\\ACAD\\DWGS\\CON.DWG is "
       "@/CON.DWG\n"},
      {"a device's name in lower case",
       {"nul.dwg"},
       {"NUL"},
       {},
       64,
       "",
       "runplot: Bad file name (64): C:\\ACAD\\DWGS\\NUL.DWG is "
       "@/nul.dwg\n"},
      {"a redirection",
       {"a<b.dwg"},
       {"A<B"},
       {},
       64,
       "",
       "runplot: Bad file name (64): C:\\ACAD\\DWGS\\A<B.DWG is "
       "@/a<b.dwg\n"},
      // DOSBox opens names with these bytes above 127.
      {"bytes DOSBox opens",
       {"A\xA0.DWG", "B\xE5.DWG"},
       {"A\xA0", "B\xE5"},
       {{"A\xA0.DWG", "A\xA0.DWG"}, {"B\xE5.DWG", "B\xE5.DWG"}},
       0,
       "",
       ""},
  };
  for (const CollisionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::optional<ScratchFolder> drive = DriveListing(c.Listed);
    if (!drive) GTEST_SKIP() << "no tmpfs to fix the order of a listing";
    fs::path folder = drive->Path / "ACAD" / "DWGS";
    WriteBytes(folder / "PRT.BAT", "OLD\r\n");
    ScriptedOutcome run = RunScripted(drive->Path, WholeRunKeys);
    EXPECT_EQ(run.Status, c.Status);
    if (c.Status == 0 && c.Batch.empty()) {
      // The names' bytes are as listed: the entries' count is enough.
      EXPECT_EQ(CrLfLines(FileBytes(folder / "PRT.BAT")).size(),
                1 + 6 * c.Listed.size());
    } else {
      EXPECT_EQ(FileBytes(folder / "PRT.BAT"), c.Batch);
    }
    EXPECT_EQ(ErrorLine(run.Report), Replaced(c.Report, folder.string()));
    if (DosboxInstalled()) ExpectDosboxAgrees(drive->Path, c);
  }
}

// The screen rows after the run, joined: the standard error line wraps
// at 80 columns.
std::string JoinedScreen(const TmuxRun& run) {
  std::string joined;
  for (const std::string& row : Capture(run)) joined += row;
  return joined;
}

struct ChangeCase {
  const char* Name;
  std::function<void(const fs::path&)> Change;
  int Status;
  std::string Report;  // the error line's text, "@" for the host folder
  // What DOSBox's TYPE shows for the name after the change (the files
  // hold their host names; empty: "not found"); no name: not asked.
  DosboxAnswer Dosbox;
};

// The folder lists Floorplan-a, -b, -c (FLOORP~1..3), and changes while
// the editor shows the list.  Where a name would now open another entry
// than the one the search listed under it, the run ends at F10 with 53,
// PRT.BAT empty; changes to other names pass.
TEST(PlotAsReviewed, FolderChangedWhileTheListWasReviewed) {
  auto write = [](const fs::path& path) {
    WriteBytes(path, path.filename().string());
  };
  const ChangeCase cases[] = {
      {"twenty drawings of the same stem added",
       [&](const fs::path& f) {
         for (int i = 10; i < 30; ++i)
           write(f / ("Floorplan-" + std::to_string(i) + ".dwg"));
       },
       53,
       "File not found (53): C:\\ACAD\\DWGS\\FLOORP~1.DWG is "
       "@/Floorplan-29.dwg, listed as @/Floorplan-a.dwg",
       {"FLOORP~1.DWG", "Floorplan-29.dwg"}},
      {"the first alias's file removed",
       [](const fs::path& f) { fs::remove(f / "Floorplan-a.dwg"); },
       53,
       "File not found (53): C:\\ACAD\\DWGS\\FLOORP~1.DWG is "
       "@/Floorplan-b.dwg, listed as @/Floorplan-a.dwg",
       {"FLOORP~1.DWG", "Floorplan-b.dwg"}},
      {"the last alias's file renamed",
       [](const fs::path& f) {
         fs::rename(f / "Floorplan-c.dwg", f / "Other.dwg");
       },
       53,
       "File not found (53): C:\\ACAD\\DWGS\\FLOORP~3.DWG is no file, "
       "listed as @/Floorplan-c.dwg",
       {"FLOORP~3.DWG", ""}},
      {"a file replaced by a folder",
       [](const fs::path& f) {
         fs::remove(f / "Floorplan-a.dwg");
         fs::create_directory(f / "Floorplan-a.dwg");
       },
       53,
       "File not found (53): C:\\ACAD\\DWGS\\FLOORP~1.DWG is "
       "@/Floorplan-a.dwg (no ordinary file), listed as @/Floorplan-a.dwg",
       {}},
      {"other names added",
       [&](const fs::path& f) {
         write(f / "PLAN9.DWG");
         write(f / "Another long name.dwg");
         write(f / "notes about it.txt");
       },
       0,
       "",
       {"FLOORP~1.DWG", "Floorplan-a.dwg"}},
      {"a drawing saved again under its name",
       [&](const fs::path& f) {
         write(f / "saved.tmp");
         fs::rename(f / "saved.tmp", f / "Floorplan-a.dwg");
       },
       0,
       "",
       {"FLOORP~1.DWG", "saved.tmp"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::optional<ScratchFolder> drive =
        DriveListing({"Floorplan-a.dwg", "Floorplan-b.dwg", "Floorplan-c.dwg"});
    if (!drive) GTEST_SKIP() << "no tmpfs to fix the order of a listing";
    fs::path folder = drive->Path / "ACAD" / "DWGS";
    WriteBytes(folder / "PRT.BAT", "OLD\r\n");
    TmuxRun run = StartOnDrive(drive->Path);
    ASSERT_TRUE(AnswerFolderQuestion(run, ""));
    ASSERT_TRUE(WaitForEditor(run));
    WaitForQuiet(run);
    c.Change(folder);
    SendKeys(run, {"F10"});
    if (c.Status != 0) {
      ASSERT_TRUE(WaitForErrorReport(run));
      DismissErrorReport(run);
      EXPECT_EQ(WaitForExit(run), c.Status);
      EXPECT_NE(JoinedScreen(run).find(Replaced(c.Report, folder.string())),
                std::string::npos)
          << JoinedScreen(run);
      EXPECT_EQ(FileBytes(folder / "PRT.BAT"), "");
    } else {
      ASSERT_TRUE(WaitForPause(run));
      EXPECT_EQ(FileBytes(folder / "PRT.BAT"),
                "CLS\r\n" + Entry(" 3", "FLOORP~1") + Entry(" 2", "FLOORP~2") +
                    Entry(" 1", "FLOORP~3"));
    }
    // DOSBox gives the name to the file the error line names.
    if (DosboxInstalled() && !c.Dosbox.DosName.empty()) {
      ASSERT_EQ(RunInDosbox(drive->Path, {"TYPE C:\\ACAD\\DWGS\\" +
                                          c.Dosbox.DosName + " > C:\\T.TXT"}),
                0);
      std::string shown = FileBytes(drive->Path / "T.TXT");
      if (c.Dosbox.Opens.empty()) {
        EXPECT_NE(shown.find("not found"), std::string::npos) << shown;
      } else {
        EXPECT_EQ(shown, c.Dosbox.Opens);
      }
    }
  }
}

}  // namespace

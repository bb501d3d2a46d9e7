// The folder as DOSBox sees it: the names a run finds, writes and opens
// are those DOSBox lists and opens for the same host folder.  The DOSBox
// parts are skipped where DOSBox is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/dosbox_steps.h"
#include "e2e/plot_steps.h"
#include "e2e/run_steps.h"
#include "e2e/scripted_run.h"
#include "e2e/tmux_harness.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> MixedNames = {
    "Floorplan-level2.dwg", "my plan.dwg",   "a.b.c.dwg", "TOOLONGEX.DWG",
    ".hidden.dwg",          "123456789.DWG", "x.dwgx",    "lower.dwg",
    "Plan A.Dwg",           "plan-b.dwg",    "PLAIN.DWG", "notes about it.txt"};

// A drive whose C:\ACAD\DWGS holds names, created in that order (the
// host may list them in another, which DOSBox follows).
ScratchFolder DriveWithDrawings(const std::vector<std::string>& names) {
  ScratchFolder drive = ScratchDrive({});
  fs::create_directories(drive.Path / "ACAD" / "DWGS");
  for (const std::string& name : names)
    WriteBytes(drive.Path / "ACAD" / "DWGS" / name, name);
  return drive;
}

// The stems of the entries with extension ext in a DIR listing that
// DOSBox wrote, sorted.  Folders count: the search takes what DIR lists.
std::vector<std::string> DosboxListed(const std::string& listing,
                                      const std::string& ext) {
  std::vector<std::string> stems;
  for (const std::string& line : CrLfLines(listing)) {
    if (line.size() < 13 || line.find("Directory of") != std::string::npos)
      continue;
    std::string extension = line.substr(9, 3);
    extension.erase(extension.find_last_not_of(' ') + 1);
    if (extension != ext) continue;
    std::string stem = line.substr(0, 8);
    stem.erase(stem.find_last_not_of(' ') + 1);
    stems.push_back(stem);
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines = CrLfLines(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A whole run with the defaults; its exit status.
int WholeRun(
    const fs::path& drive,
    std::initializer_list<std::pair<std::string, std::string>> env = {}) {
  TmuxRun run = StartOnDrive(drive, {}, env);
  if (!ReachChangeQuestion(run)) return -1;
  SendText(run, "N");
  SendKeys(run, {"Enter"});
  return WaitForExit(run).value_or(-1);
}

class DosboxNamesTest : public ::testing::TestWithParam<bool> {};

// The names in QUE are those DOSBox's DIR lists, and PRT.BAT run in
// DOSBox hands every one of them to the CAD program, whichever order
// the files were made in.
TEST_P(DosboxNamesTest, QueHoldsWhatDosboxListsAndTheCadProgramGetsIt) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  std::vector<std::string> names = MixedNames;
  if (GetParam()) std::reverse(names.begin(), names.end());
  ScratchFolder drive = DriveWithDrawings(names);
  ASSERT_EQ(
      RunInDosbox(drive.Path, {"DIR C:\\ACAD\\DWGS\\*.DWG > C:\\DIR.TXT"}), 0);
  std::vector<std::string> listed =
      DosboxListed(FileBytes(drive.Path / "DIR.TXT"), "DWG");
  ASSERT_EQ(listed.size(), 11u);
  EXPECT_TRUE(std::count(listed.begin(), listed.end(), "FLOORP~1"));

  ASSERT_EQ(WholeRun(drive.Path), 0);
  EXPECT_EQ(SortedLines(FileBytes(drive.Path / "QUE")), listed);

  ASSERT_EQ(RunBatchInDosbox(drive.Path), 0);
  std::vector<std::string> reached;
  for (const std::string& stem : listed)
    reached.push_back(" C:\\ACAD\\DWGS\\" + stem + " RX-1");
  std::sort(reached.begin(), reached.end());
  EXPECT_EQ(SortedLines(FileBytes(drive.Path / "ARGS.TXT")), reached);
}

INSTANTIATE_TEST_SUITE_P(CreationOrders, DosboxNamesTest,
                         ::testing::Values(false, true), [](const auto& info) {
                           return info.param ? "Reversed" : "AsListed";
                         });

// A drive for files made in the order given: in memory (tmpfs, which
// lists a folder newest first) when asked and possible.
ScratchFolder DriveOfFiles(
    const std::vector<std::pair<std::string, std::string>>& files,
    bool inMemory) {
  ScratchFolder drive = ScratchDrive({});
  std::string pattern = "/dev/shm/runplot-drive-XXXXXX";
  if (inMemory && fs::is_directory("/dev/shm") && mkdtemp(pattern.data()))
    drive = ScratchFolder(pattern);
  for (const auto& [name, bytes] : files) WriteBytes(drive.Path / name, bytes);
  return drive;
}

// The command tail names the file that DOSBox's TYPE shows by the same
// alias, whichever order the files were made in, on disk and in memory.
TEST(DosNames, CommandTailAliasOpensTheFileDosboxOpens) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  std::vector<std::pair<std::string, std::string>> files = {
      {"joblist-one.txt", "FIRSTJOB\r\n"},
      {"joblist-two.txt", "SECONDJB\r\n"},
      {"joblist-three.txt", "THIRDJOB\r\n"}};
  // In memory the two orders list the folder the other way round, so
  // JOBLIS~1.TXT is another file.
  std::vector<std::string> firstInMemory;
  for (bool inMemory : {false, true}) {
    for (bool reversed : {false, true}) {
      for (const char* alias : {"JOBLIS~1.TXT", "JOBLIS~2.TXT"}) {
        SCOPED_TRACE(std::string(alias) + (inMemory ? " in memory" : "") +
                     (reversed ? " reversed" : ""));
        std::vector<std::pair<std::string, std::string>> made = files;
        if (reversed) std::reverse(made.begin(), made.end());
        ScratchFolder drive = DriveOfFiles(made, inMemory);
        ASSERT_EQ(RunInDosbox(drive.Path,
                              {std::string("TYPE ") + alias + " > C:\\T.TXT"}),
                  0);
        std::string shown = FileBytes(drive.Path / "T.TXT");
        ASSERT_EQ(shown.size(), 10u) << shown;
        TmuxRun run = StartOnDrive(drive.Path, {alias});
        ASSERT_TRUE(AnswerFolderQuestion(run, ""));
        ASSERT_TRUE(WaitForEditor(run));
        EXPECT_TRUE(WaitForText(run, shown.substr(0, 8)));
        if (inMemory && alias[7] == '1') firstInMemory.push_back(shown);
      }
    }
  }
  if (fs::is_directory("/dev/shm")) {
    ASSERT_EQ(firstInMemory.size(), 2u);
    EXPECT_NE(firstInMemory[0], firstInMemory[1]);
  }
}

// A folder typed by its alias is searched, and its long names are
// found by theirs.
TEST(DosNames, FolderReachedThroughATypedAlias) {
  ScratchFolder drive = ScratchDrive(
      {{"Long Folder/plan.dwg", "p"}, {"Long Folder/Other Name.dwg", "o"}});
  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, "C:\\LONGFO~1"));
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  WaitForQuiet(run);
  EXPECT_EQ(SortedLines(FileBytes(drive.Path / "QUE")),
            (std::vector<std::string>{"OTHERN~1", "PLAN"}));
}

// Case variants get the aliases DOSBox gives them; a device name is
// listed as DOSBox lists it, but never reaches PRT.BAT as a drawing: the
// batch file begun is left empty.
TEST(DosNames, CaseVariantsAndDeviceNames) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  ScratchFolder drive =
      DriveWithDrawings({"plan1.dwg", "Plan1.Dwg", "PLAN1.DWG", "CON.DWG",
                         "nul.dwg", "AUX", "PRN", "COM1", "LPT1"});
  fs::create_directory(drive.Path / "ACAD" / "DWGS" / "SUB.DWG");
  WriteBytes(drive.Path / "ACAD" / "DWGS" / "PRT.BAT", "OLD\r\n");
  ASSERT_EQ(
      RunInDosbox(drive.Path, {"DIR C:\\ACAD\\DWGS\\*.DWG > C:\\DIR.TXT"}), 0);
  std::vector<std::string> listed =
      DosboxListed(FileBytes(drive.Path / "DIR.TXT"), "DWG");
  EXPECT_EQ(listed, (std::vector<std::string>{"CON", "NUL", "PLAN1", "PLAN1~1",
                                              "PLAN1~2", "SUB"}));

  TmuxRun run = StartOnDrive(drive.Path);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForText(run, "Bad file name in module"));
  DismissErrorReport(run);
  EXPECT_EQ(WaitForExit(run), 64);
  EXPECT_EQ(SortedLines(FileBytes(drive.Path / "QUE")), listed);
  EXPECT_EQ(FileBytes(drive.Path / "ACAD" / "DWGS" / "PRT.BAT"), "");
}

// Under the 8.3 rules names that are no 8.3 name are not seen, and host
// names are UTF-8 for code page 437.
TEST(DosNames, EightThreeRulesSeeShortNamesOnly) {
  std::vector<std::string> names = MixedNames;
  names.push_back("pl\xC3\xA4n3.dwg");
  ScratchFolder drive = DriveWithDrawings(names);
  ASSERT_EQ(WholeRun(drive.Path, {{"RUNPLOT_DOS_NAMES", "8.3"}}), 0);
  EXPECT_EQ(SortedLines(FileBytes(drive.Path / "QUE")),
            (std::vector<std::string>{"LOWER", "PLAIN", "PLAN-B", "PL\x84N3"}));
}

// Settings that cannot be understood end the program before the screen
// starts, with a message that says why.
TEST(DosNames, SettingsThatCannotBeUnderstood) {
  ScratchFolder drive = ScratchDrive({{"bad.conf", "[autoexec]\nmount c\n"}});
  std::string conf = (drive.Path / "bad.conf").string();
  struct Case {
    std::string Environment;
    std::string Report;
  } cases[] = {
      {"RUNPLOT_DOS_NAMES=dos",
       "runplot: RUNPLOT_DOS_NAMES=dos: not understood; use \"dosbox\" or "
       "\"8.3\"\n"},
      {"RUNPLOT_DOSBOX_CONF=" + ShellQuote(conf),
       "runplot: RUNPLOT_DOSBOX_CONF: " + conf +
           " line 2: cannot understand \"mount c\"\n"},
      {"RUNPLOT_DOSBOX_CONF=/nonexistent.conf",
       "runplot: RUNPLOT_DOSBOX_CONF: /nonexistent.conf: cannot be read\n"},
  };
  for (const Case& c : cases) {
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys, c.Environment);
    EXPECT_EQ(outcome.Status, 1) << c.Environment;
    EXPECT_EQ(outcome.Report, c.Report);
    EXPECT_EQ(outcome.Screen, "");
  }
}

// DOSBox's configuration gives the drives: the run writes where DOSBox
// will look, with no RUNPLOT_DRIVE_ variable, and the same file runs the
// plot in DOSBox (PRT, as RX1 would, with stand-ins for ACAD and STOP2).
TEST(DosNames, DrivesFromTheDosboxConfiguration) {
  ScratchFolder c = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "1"}});
  ScratchFolder d = ScratchDrive({{"JOBS/Long Job Name.dwg", "2"}});
  std::string mounts =
      "[sdl]\noutput=surface\n[mixer]\nnosound=true\n"
      "[speaker]\npcspeaker=false\n[autoexec]\nmount c \"" +
      c.Path.string() + "\"\nmount d " + d.Path.string() + " -label JOBS\nc:\n";
  ScratchFolder elsewhere = ScratchDrive(
      {{"dosbox.conf", mounts},
       {"plot.conf", mounts + "PATH C:\\\nD:\nCD \\JOBS\nCALL PRT\nexit\n"}});
  TmuxRun run = StartOnDrive(
      elsewhere.Path, {},
      {{"RUNPLOT_DOSBOX_CONF", (elsewhere.Path / "dosbox.conf").string()},
       {"DRAWINGS", "D:\\JOBS"}});
  ASSERT_TRUE(ReachChangeQuestion(run));
  SendText(run, "N");
  SendKeys(run, {"Enter"});
  ASSERT_EQ(WaitForExit(run), 0);
  std::string batch = FileBytes(d.Path / "JOBS" / "PRT.BAT");
  EXPECT_NE(batch.find("ACAD D:\\JOBS\\LONGJO~1 RX-1\r\n"), std::string::npos)
      << batch;

  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  WriteBytes(c.Path / "ACAD.COM", AcadCom);
  WriteBytes(c.Path / "STOP2.COM", Stop2Com);
  ASSERT_EQ(RunDosboxConf(elsewhere.Path / "plot.conf"), 0);
  EXPECT_EQ(FileBytes(c.Path / "ARGS.TXT"), " D:\\JOBS\\LONGJO~1 RX-1\r\n");
}

}  // namespace

// Whole runs whose drives come from a DOSBox configuration: the file
// named or found as DOSBox finds it, the messages at the start and the
// end of a run, and --show-drives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/scripted_run.h"
#include "e2e/tmux_harness.h"

namespace {

namespace fs = std::filesystem;

// Folders A, B, F and N, each a drive with one drawing, a HOME, and cwd,
// where the program starts.
struct DriveLayout {
  // Each folder holds its drawing on its own path, so the place where PRT.BAT turns up tells which
  // folder served as the drive. F keeps its drawing at the root, which suits a run with DRAWINGS
  // set to F:\, and cwd has an ACAD/DWGS of its own for the runs where no file maps C:.
  ScratchFolder Dir = ScratchDrive({{"A/ACAD/DWGS/PLAN1.DWG", "a"},
                                    {"B/ACAD/DWGS/PLAN1.DWG", "b"},
                                    {"F/PLAN1.DWG", "f"},
                                    {"N/ACAD/DWGS/PLAN1.DWG", "n"},
                                    {"cwd/ACAD/DWGS/PLAN1.DWG", "c"}});
  // The argument must be relative, since an absolute one would replace the scratch path instead of
  // extending it.
  fs::path Path(const std::string& below) const { return Dir.Path / below; }
  std::string Home() const {
    return "HOME=" + ShellQuote(Path("home").string());
  }
};

// The folders below the layout that got a PRT.BAT.
std::string BatchFolders(const DriveLayout& layout) {
  // Names are joined by one space in the order of the list below, so comparing with a single
  // folder also proves that no other listed folder got a batch file. With no PRT.BAT the result is
  // empty.
  std::string folders;
  for (const char* folder : {"A/ACAD/DWGS", "B/ACAD/DWGS", "F", "N/ACAD/DWGS",
                             "cwd/ACAD/DWGS", "cwd"})
    if (fs::exists(layout.Path(folder) / "PRT.BAT"))
      folders += std::string(folders.empty() ? "" : " ") + folder;
  return folders;
}

// Each case runs the program on its own mount lines and then looks for PRT.BAT. The first mount of
// a letter wins, so A followed by B writes to A. In the last case the lines after exit must have
// no effect: followed, they would free C: and mount B there.
TEST(DosboxDrives, TheRunWritesWhereDosboxLooks) {
  struct Case {
    // @D@ stands for the scratch folder, whose path is known only once the layout exists.
    const char* Lines;
    // Empty leaves DRAWINGS out of the environment passed to the run.
    const char* Drawings;
    const char* Written;
  } cases[] = {
      {"mount c @D@/A\nmount c @D@/B", "", "A/ACAD/DWGS"},
      {"@mount c @D@/A", "", "A/ACAD/DWGS"},
      {"mount.com f @D@/F", "F:\\", "F"},
      {"mount c @D@/A\nexit\nmount -u c\nmount c @D@/B", "", "A/ACAD/DWGS"},
  };
  for (const Case& c : cases) {
    DriveLayout layout;
    std::string lines = c.Lines;
    // The search starts over after each replacement, so a case may hold several markers; it ends
    // because the inserted path has no marker of its own.
    for (size_t at; (at = lines.find("@D@")) != std::string::npos;)
      lines.replace(at, 3, layout.Dir.Path.string());
    WriteBytes(layout.Path("test.conf"), "[autoexec]\n" + lines + "\n");
    std::string environment =
        "RUNPLOT_DOSBOX_CONF=" + ShellQuote(layout.Path("test.conf").string());
    if (*c.Drawings) environment += " DRAWINGS=" + ShellQuote(c.Drawings);
    ScriptedOutcome outcome =
        RunScripted(layout.Path("cwd"), WholeRunKeys, environment);
    EXPECT_EQ(outcome.Status, 0) << c.Lines << outcome.Report;
    // A file named by the variable is not announced at the end, unlike one that was found.
    EXPECT_EQ(outcome.Report, "") << c.Lines;
    EXPECT_EQ(BatchFolders(layout), c.Written) << c.Lines;
  }
}

// Without RUNPLOT_DOSBOX_CONF the run reads ./dosbox.conf, else the
// user's ~/.dosbox/dosbox-0.74-3.conf, and says so at its end.
TEST(DosboxDrives, TheFileIsFoundAsDosboxFindsIt) {
  struct Case {
    // Which of the two default files exist: User is the one below HOME, Local the one in cwd.
    bool User, Local;
    const char* Variable;  // "-" for unset
    const char* Written;
    const char* Report;
  } cases[] = {
      {false, false, "-", "cwd/ACAD/DWGS", ""},
      {true, false, "-", "A/ACAD/DWGS",
       "runplot: drives from ~/.dosbox/dosbox-0.74-3.conf\n"},
      {true, true, "-", "B/ACAD/DWGS", "runplot: drives from ./dosbox.conf\n"},
      {true, true, "", "cwd/ACAD/DWGS", ""},
      {true, true, "@D@/named.conf", "N/ACAD/DWGS", ""},
  };
  // The user's file mounts A, the local one B and the named one N, so the folder written
  // identifies the file that was read. A variable set but empty differs from an unset one: with
  // both default files present, neither is used and the batch file lands in cwd.
  for (const Case& c : cases) {
    DriveLayout layout;
    std::string dir = layout.Dir.Path.string();
    if (c.User)
      WriteBytes(layout.Path("home/.dosbox/dosbox-0.74-3.conf"),
                 "[autoexec]\nmount c " + dir + "/A\n");
    if (c.Local)
      WriteBytes(layout.Path("cwd/dosbox.conf"),
                 "[autoexec]\nmount c " + dir + "/B\n");
    // Written in every case, so the cases that do not name it also show that its mere presence
    // changes nothing.
    WriteBytes(layout.Path("named.conf"),
               "[autoexec]\nmount c " + dir + "/N\n");
    std::string environment = layout.Home();
    // Held as a string so that the test against "-" compares text and not pointers.
    std::string variable = c.Variable;
    if (variable != "-") {
      if (variable.starts_with("@D@")) variable.replace(0, 3, dir);
      environment += " RUNPLOT_DOSBOX_CONF=" + ShellQuote(variable);
    }
    ScriptedOutcome outcome =
        RunScripted(layout.Path("cwd"), WholeRunKeys, environment, "", "");
    // Labels a failure by its case: user file only, variable unset, gives "10-".
    std::string name =
        std::to_string(c.User) + std::to_string(c.Local) + c.Variable;
    EXPECT_EQ(outcome.Status, 0) << name;
    EXPECT_EQ(outcome.Report, c.Report) << name;
    EXPECT_EQ(BatchFolders(layout), c.Written) << name;
  }
}

// The listing is ordered by letter, not by source: D: from the variable stands between C: and F:
// from the file. The warning about the call line follows the drives and leaves the status at 0.
TEST(DosboxDrives, ShowDrivesListsEachDriveAndWhereItCameFrom) {
  DriveLayout layout;
  std::string dir = layout.Dir.Path.string();
  WriteBytes(layout.Path("home/.dosbox/dosbox-0.74-3.conf"),
             "[autoexec]\nmount c " + dir + "/A\nmount f " + dir +
                 "/F\ncall setup.bat\n");
  // Both variables are removed so that settings of the calling shell cannot leak in. The exit
  // status is echoed because only the output comes back from the command.
  std::string command =
      "cd " + ShellQuote(layout.Path("cwd").string()) + " && env -u DRAWINGS " +
      "-u RUNPLOT_DOSBOX_CONF " + layout.Home() +
      " RUNPLOT_DRIVE_D=" + ShellQuote(layout.Path("B").string()) + " " +
      ShellQuote(RUNPLOT_BINARY) + " --show-drives 2>&1; echo status $?";
  EXPECT_EQ(RunCommand(command),
            "DOSBox configuration: ~/.dosbox/dosbox-0.74-3.conf (found "
            "without a setting)\n"
            "C: " +
                dir +
                "/A (mount, ~/.dosbox/dosbox-0.74-3.conf line 2)\n"
                "D: " +
                dir +
                "/B (RUNPLOT_DRIVE_D)\n"
                "F: " +
                dir +
                "/F (mount, ~/.dosbox/dosbox-0.74-3.conf line 3)\n"
                "warning: ~/.dosbox/dosbox-0.74-3.conf line 4: \"call "
                "setup.bat\" may change the drives, which runplot does not "
                "follow\n"
                "status 0\n");
}

// A drive that nothing maps is named at the end, with how to map it.
TEST(DosboxDrives, AnUnmappedDriveSaysHowToMapIt) {
  // No configuration file is written here, so nothing gives D: a folder.
  DriveLayout layout;
  ScriptedOutcome outcome = RunScripted(layout.Path("cwd"), WholeRunKeys,
                                        layout.Home() + " DRAWINGS='D:\\JOB7'");
  EXPECT_EQ(outcome.Status, 76);
  // After the report of a redirected run.
  EXPECT_TRUE(outcome.Report.ends_with(
      "\nrunplot: Path not found (76): D:\\JOB7\\PRT.BAT\n"
      "runplot: drive D: is not mapped; map it with "
      "RUNPLOT_DRIVE_D=folder or a mount line in ./dosbox.conf or "
      "~/.dosbox/dosbox-0.74-3.conf (or the file RUNPLOT_DOSBOX_CONF "
      "names)\n"))
      << outcome.Report;
}

// Outside text in a start-up message is shown inert and, for a line of
// the file or a variable's value, cut; the bounds hold before a byte of
// a huge file is read.
TEST(DosboxDrives, StartUpMessagesAreInertAndBounded) {
  DriveLayout layout;
  // A window title sequence and a screen clear, 14 bytes in all; the three control bytes among
  // them must each come out as a question mark.
  std::string escapes = "\x1B]2;PWNED\a\x1B[2J";
  WriteBytes(layout.Path("escapes.conf"),
             "[autoexec]\nmount " + escapes + " x\n");
  WriteBytes(layout.Path("long.conf"),
             "[autoexec]\nmount " + std::string(1 << 16, 'y') + "\n");
  WriteBytes(layout.Path("huge.conf"), "");
  // Extends the empty file to 2 GiB without writing its contents. The shift is done in off_t
  // because the value does not fit a 32-bit int.
  ASSERT_EQ(truncate(layout.Path("huge.conf").c_str(), off_t{2} << 30), 0);
  std::string dir = layout.Dir.Path.string();
  // Quoted text is cut at 200 characters before the dots: "mount " and 194 y make 200, as do the
  // 14 characters of the escapes and 186 z.
  struct Case {
    std::string Environment;
    std::string Report;
  } cases[] = {
      {"RUNPLOT_DOSBOX_CONF=" + ShellQuote(dir + "/escapes.conf"),
       "runplot: RUNPLOT_DOSBOX_CONF: " + dir +
           "/escapes.conf line 2: cannot understand \"mount ?]2;PWNED??[2J "
           "x\"\n"},
      {"RUNPLOT_DOSBOX_CONF=" + ShellQuote(dir + "/long.conf"),
       "runplot: RUNPLOT_DOSBOX_CONF: " + dir +
           "/long.conf line 2: a line longer than 4096 bytes: \"mount " +
           std::string(194, 'y') + "...\"\n"},
      {"RUNPLOT_DOSBOX_CONF=" + ShellQuote(dir + "/huge.conf"),
       "runplot: RUNPLOT_DOSBOX_CONF: " + dir +
           "/huge.conf: larger than 1 MiB\n"},
      {"RUNPLOT_DOS_NAMES=" + ShellQuote(escapes + std::string(300, 'z')),
       "runplot: RUNPLOT_DOS_NAMES=?]2;PWNED??[2J" + std::string(186, 'z') +
           "...: not understood; use \"dosbox\" or \"8.3\"\n"},
  };
  for (const Case& c : cases) {
    ScriptedOutcome outcome = RunScripted(layout.Path("cwd"), WholeRunKeys,
                                          layout.Home() + " " + c.Environment);
    // The label is shortened because one environment carries hundreds of characters.
    EXPECT_EQ(outcome.Status, 1) << c.Environment.substr(0, 60);
    EXPECT_EQ(outcome.Report, c.Report);
    // The run must stop before it draws anything.
    EXPECT_EQ(outcome.Screen, "");
  }
}

}  // namespace

/*
 * Writes small DOSBox configurations into a scratch folder and checks which file is picked, which
 * drives its lines leave and what messages come out. The tests steer the reader through
 * environment variables and the current directory, then ask it directly or through the drive map.
 * The reader keeps one configuration, keyed by RUNPLOT_DOSBOX_CONF, HOME and the current directory
 * but not by the file's content. A test that rewrites a file under an unchanged key must therefore
 * call ReadAgain after the write and before the first check.
 */
#include "console/dos/dosbox_conf.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "console/dos/dos_path.h"
#include "console/dos/drive_map.h"
#include "testutil/dos_fixture.h"
#include "testutil/dosbox_mount_cases.h"
#include "testutil/scoped_env.h"

namespace fs = std::filesystem;

namespace {

using DosBoxConfTest = DosTest;

// The file is read once for each value of the variable: another value
// in between reads it again.
void ReadAgain() {
  // The single kept configuration is replaced by the one for this other key. When the scope ends
  // and the variable has its former value back, the keys differ, so the next call reads the file
  // afresh.
  ScopedEnv other("RUNPLOT_DOSBOX_CONF", "/nonexistent/other.conf");
  CurrentDosBoxConf();
}

// Where runplot puts a file through the letter, as the table says it:
// the folder below dir, "-" for none (C: of the current directory, as
// DOSBox has no C: without a mount line).
std::string FolderOfLetter(const fs::path& dir, char letter) {
  // This test has to come first: the fallback for C: does resolve to a folder, which would look
  // like a mount made by the file.
  if (MapDrive(letter).Origin == DriveOrigin::CurrentDirectory) return "-";
  std::string dos = std::string(1, letter) + ":\\MC.TXT";
  std::string folder = ResolveDosPath(dos, false).HostFolder;
  // Checked before fs::relative, since an empty folder has no place below dir. A letter taken by a
  // disk image ends here too.
  if (folder.empty()) return "-";
  return fs::relative(folder, dir).string();
}

TEST_F(DosBoxConfTest, AutoexecLinesGiveTheDrivesDosBoxGives) {
  for (const MountCase& c : MountCases) {
    fs::path dir = Scratch / c.Name;
    fs::path conf = LayOutMountCase(dir, c, "");
    // Must precede the first check, because a relative folder in a mount line is resolved against
    // the current directory at the time the file is read. The new directory and HOME also change
    // the key, so no ReadAgain is needed.
    fs::current_path(dir / "cwd");
    ScopedEnv home("HOME", (dir / "home").c_str());
    ScopedEnv named("RUNPLOT_DOSBOX_CONF", conf.c_str());
    // A file that fails has its drives cleared, so without this check an expected "-" could come
    // from a failure instead of from the lines.
    EXPECT_EQ(CheckDosBoxConf(true), "") << c.Name;
    EXPECT_EQ(FolderOfLetter(dir, 'C'), c.C) << c.Name;
    EXPECT_EQ(FolderOfLetter(dir, 'D'), c.D) << c.Name;
  }
}

TEST_F(DosBoxConfTest, TheFileIsTheOneDosBoxWouldRead) {
  fs::create_directories(Scratch / "home" / ".dosbox");
  // U, L and N must exist, as a mount of a missing folder leaves the letter free. Each file mounts
  // a different one, so the folder of C: tells which file was read.
  fs::create_directories(Scratch / "U");
  fs::create_directories(Scratch / "L");
  fs::create_directories(Scratch / "N");
  std::string user = (Scratch / "home/.dosbox/dosbox-0.74-3.conf").string();
  std::string local = (Scratch / "dosbox.conf").string();
  std::string other = (Scratch / "other.conf").string();
  WriteBytes(other, "[autoexec]\nmount c " + (Scratch / "N").string() + "\n");
  // One arrangement of files and variable, with what must come of it. With no file read, C falls
  // back to the current directory.
  struct Case {
    bool User, Local;
    const char* Variable;  // nullptr: unset
    std::string Shown;     // the file read, "" for none
    std::string C;         // drive C:'s host folder
  };
  // The file DOSBox reads, then the variable's two forms.
  std::vector<Case> cases;
  for (const FoundCase& found : FoundCases) {
    std::string reads = found.Reads;
    cases.push_back({found.User, found.Local, nullptr,
                     reads == "user"    ? "~/.dosbox/dosbox-0.74-3.conf"
                     : reads == "local" ? "./dosbox.conf"
                                        : "",
                     reads == "user"    ? (Scratch / "U").string()
                     : reads == "local" ? (Scratch / "L").string()
                                        : Scratch.string()});
  }
  // Both files are present, yet a variable that is set but empty reads neither; nullptr in the
  // cases above leaves the search on.
  cases.push_back({true, true, "", "", Scratch.string()});
  cases.push_back({true, true, other.c_str(), other, (Scratch / "N").string()});
  for (const Case& c : cases) {
    // The files of the case before are still there and would win or lose the search wrongly.
    fs::remove(user);
    fs::remove(local);
    // The mount line has no line end: the reader still hands over a last line that stops at the
    // end of the file.
    if (c.User)
      WriteBytes(user, "[autoexec]\nmount c " + (Scratch / "U").string());
    if (c.Local)
      WriteBytes(local, "[autoexec]\nmount c " + (Scratch / "L").string());
    ScopedEnv named("RUNPLOT_DOSBOX_CONF", c.Variable);
    // Cases with the variable unset share one key, so the files just changed would otherwise go
    // unseen.
    ReadAgain();
    const DosBoxConf& conf = CurrentDosBoxConf();
    std::string shown = c.Variable ? c.Variable : "-";
    EXPECT_EQ(conf.Shown, c.Shown) << c.User << c.Local << shown;
    EXPECT_EQ(MapDrive('C').Folder, c.C) << c.User << c.Local << shown;
    // The note appears just for a file that was found; one named by the variable, or none at all,
    // gives no note.
    EXPECT_EQ(DriveNotes(true), c.Variable == nullptr && !c.Shown.empty()
                                    ? "runplot: drives from " + c.Shown + "\n"
                                    : "");
  }
  // Without HOME no user's file is read.
  fs::remove(local);
  // The user's file is put back so that an empty Path can come from the missing HOME alone.
  // Unsetting HOME changes the key, which makes ReadAgain unnecessary.
  WriteBytes(user, "[autoexec]\nmount c " + (Scratch / "U").string());
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(CurrentDosBoxConf().Path, "");
}

TEST_F(DosBoxConfTest, LinesThatMayChangeTheDrivesAreWarnings) {
  // The first word decides. "C:\MOUNT.COM" warns because only a Z: prefix is taken off, and "if
  // exist x mount d y" because IF is not a known harmless word. "@echo." loses its "@" and is cut
  // at the dot to ECHO, and a bare "imgmount" has no arguments to act on.
  struct Case {
    const char* Line;
    bool Warns;
  } cases[] = {
      {"call setup.bat", true},
      {"setup", true},
      {"goto start", true},
      {"config -set cpu cycles=max", true},
      {"subst d: c:\\jobs", true},
      {"if exist x mount d y", true},
      {"C:\\MOUNT.COM d y", true},
      {"RX1 PRT", true},
      {"echo off", false},
      {"@echo.", false},
      {"c:", false},
      {"cd \\acad", false},
      {"path c:\\;z:\\", false},
      {"set x=1", false},
      {"rem mount d y", false},
      {"keyb us", false},
      {"cls", false},
      {"imgmount", false},
  };
  std::string file = (Scratch / "w.conf").string();
  ScopedEnv named("RUNPLOT_DOSBOX_CONF", file.c_str());
  for (const Case& c : cases) {
    WriteBytes(file, std::string("[autoexec]\n") + c.Line + "\n");
    ReadAgain();
    std::string expected =
        c.Warns ? "runplot: warning: RUNPLOT_DOSBOX_CONF: " + file +
                      " line 2: \"" + c.Line +
                      "\" may change the drives, which runplot does not "
                      "follow\n"
                : "";
    // A warning is not a failure: the configuration stays usable.
    EXPECT_EQ(CheckDosBoxConf(true), "") << c.Line;
    EXPECT_EQ(DriveNotes(true), expected) << c.Line;
  }
  // However many such lines, the warnings stay a few lines.
  std::string many = "[autoexec]\n";
  // Of 25 warnings 20 are kept and 5 counted, so 20 lines and one summary make the 21 expected.
  // The summary belongs to no line and names none.
  for (int i = 0; i < 25; ++i) many += "call x.bat\n";
  WriteBytes(file, many);
  ReadAgain();
  std::string notes = DriveNotes(true);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 21);
  EXPECT_TRUE(notes.ends_with(
      "runplot: warning: RUNPLOT_DOSBOX_CONF: " + file +
      ": 5 more lines that may change the drives, which runplot does not "
      "follow\n"))
      << notes;
}

TEST_F(DosBoxConfTest, ProblemsNameTheFileAndTheLine) {
  std::string file = (Scratch / "bad.conf").string();
  // "mount c /" is 9 bytes, so this line has 4105, above the limit of 4096.
  std::string longLine = "mount c /" + std::string(4096, 'x');
  struct Case {
    std::string Text;
    std::string Message;
  } cases[] = {
      {"[autoexec]\nmount c\n", " line 2: cannot understand \"mount c\""},
      {"[autoexec]\n\nmount 1 /x\n",
       " line 3: cannot understand \"mount 1 /x\""},
      {"[autoexec]\nmount c /x -t\n",
       " line 2: cannot understand \"mount c /x -t\""},
      // The bounds hold in every section, and after a problem.
      {"[sdl]\n" + std::string(4096, 'y') + "\n", ""},
      {"[sdl]\n" + std::string(4097, 'y') + "\n",
       " line 2: a line longer than 4096 bytes: \"" + std::string(200, 'y') +
           "...\""},
      {"[autoexec]\nmount c\n" + longLine,
       " line 3: a line longer than 4096 bytes: \"" + longLine.substr(0, 200) +
           "...\""},
      // A control byte of the file is shown as "?".
      {"[autoexec]\nmount \x1B]2;PWNED\a\x1B[2J x\n",
       " line 2: cannot understand \"mount ?]2;PWNED??[2J x\""},
  };
  ScopedEnv conf("RUNPLOT_DOSBOX_CONF", file.c_str());
  for (const Case& c : cases) {
    WriteBytes(file, c.Text);
    ReadAgain();
    EXPECT_EQ(
        CheckDosBoxConf(true),
        c.Message.empty() ? "" : "RUNPLOT_DOSBOX_CONF: " + file + c.Message)
        << c.Text.substr(0, 40);
  }
  // Too large a file is refused before a byte is read, however sparse.
  ASSERT_EQ(truncate(file.c_str(), off_t{2} << 30), 0);
  ReadAgain();
  EXPECT_EQ(CheckDosBoxConf(true),
            "RUNPLOT_DOSBOX_CONF: " + file + ": larger than 1 MiB");
  ScopedEnv missing("RUNPLOT_DOSBOX_CONF", "/nonexistent/dosbox.conf");
  EXPECT_EQ(CheckDosBoxConf(true),
            "RUNPLOT_DOSBOX_CONF: /nonexistent/dosbox.conf: cannot be read");
  // A FIFO would block the start for good; a folder holds no lines.
  std::string fifo = (Scratch / "fifo.conf").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A file named by the variable skips the trial open used in the search, so both names reach the
  // real read and must be refused there.
  for (std::string other : {fifo, Scratch.string()}) {
    ScopedEnv notFile("RUNPLOT_DOSBOX_CONF", other.c_str());
    EXPECT_EQ(CheckDosBoxConf(true),
              "RUNPLOT_DOSBOX_CONF: " + other + ": cannot be read");
  }
  // The variable's value is echoed inert and cut.
  std::string odd = "/nonexistent/\x1B[2J" + std::string(300, 'z');
  ScopedEnv oddName("RUNPLOT_DOSBOX_CONF", odd.c_str());
  EXPECT_EQ(CheckDosBoxConf(true), "RUNPLOT_DOSBOX_CONF: /nonexistent/?[2J" +
                                       std::string(183, 'z') +
                                       "...: cannot be read");
}

// The forms of a mount line DOSBox takes as it does: the section's name
// in any letter case, the drive with its colon, the home folder alone,
// and an unmount, which is no line it cannot understand.
TEST_F(DosBoxConfTest, MountLineFormsDosBoxTakes) {
  const std::string folder = (Scratch / "x").string();
  const std::string home = (Scratch / "home").string();
  fs::create_directories(folder);
  fs::create_directories(home);
  ScopedEnv homeSetting("HOME", home.c_str());
  // A drive's own variable outranks the file, so one set outside would hide the mount lines from
  // ResolveDosPath.
  ScopedEnv c("RUNPLOT_DRIVE_C", nullptr);
  ScopedEnv d("RUNPLOT_DRIVE_D", nullptr);
  struct Case {
    const char* Name;
    std::string Text;
    std::string DriveC;
  } cases[] = {
      {"section in capitals", "[AUTOEXEC]\nmount c " + folder + "\n", folder},
      {"drive with its colon", "[autoexec]\nmount c: " + folder + "\n", folder},
      {"the home folder alone", "[autoexec]\nmount c ~\n", home},
      {"an unmount", "[autoexec]\nmount -u d\nmount c " + folder + "\n",
       folder},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A file of its own for each case: the file is read once per name.
    std::string file =
        (Scratch / ("forms" + std::to_string(++number) + ".conf")).string();
    WriteBytes(file, c.Text);
    ScopedEnv conf("RUNPLOT_DOSBOX_CONF", file.c_str());
    EXPECT_EQ(CheckDosBoxConf(true), "");
    // The first check asks the file's drives alone, the second the whole path mapping, where PLAN
    // is the file name and not part of the folder.
    EXPECT_EQ(DosBoxConfDrive('C'), c.DriveC);
    EXPECT_EQ(ResolveDosPath("C:\\PLAN", false).HostFolder, c.DriveC);
  }
}

TEST_F(DosBoxConfTest, AFileThatIsFoundAndCannotBeUsedIsAProblem) {
  fs::create_directories(Scratch / "home" / ".dosbox");
  WriteBytes(Scratch / "home/.dosbox/dosbox-0.74-3.conf",
             "[autoexec]\nmount c\n");
  // A found file is shown by its short name, without the variable's name in front that a named
  // file gets.
  EXPECT_EQ(CheckDosBoxConf(true),
            "~/.dosbox/dosbox-0.74-3.conf line 2: cannot understand "
            "\"mount c\"");
  // DOSBox takes ./dosbox.conf when it opens, a folder too.
  fs::create_directories(Scratch / "dosbox.conf");
  ReadAgain();
  EXPECT_EQ(CheckDosBoxConf(true), "./dosbox.conf: cannot be read");
}

TEST_F(DosBoxConfTest, AnUnmappedDriveSaysHowToMapIt) {
  fs::create_directories(Scratch / "A");
  // The content does not matter: imgmount takes the letter as soon as the path exists.
  WriteBytes(Scratch / "disk.img", "image");
  std::string file = (Scratch / "d.conf").string();
  WriteBytes(file, "[autoexec]\nmount e " + (Scratch / "A").string() +
                       "\nimgmount f " + (Scratch / "disk.img").string() +
                       " -t floppy\n");
  // Line is empty where a folder is found: E: by its mount, C: and a path without a letter by
  // other means than this file. With no file in use the message lists the places to put a mount
  // line; otherwise it names the file in use.
  struct Case {
    const char* Variable;
    const char* DosPath;
    std::string Line;
  } cases[] = {
      {nullptr, "D:\\JOB7\\PRT.BAT",
       "runplot: drive D: is not mapped; map it with RUNPLOT_DRIVE_D=folder "
       "or a mount line in ./dosbox.conf or ~/.dosbox/dosbox-0.74-3.conf "
       "(or the file RUNPLOT_DOSBOX_CONF names)\n"},
      {file.c_str(), "d:\\JOB7",
       "runplot: drive D: is not mapped; map it with RUNPLOT_DRIVE_D=folder "
       "or a mount line in " +
           file + "\n"},
      {file.c_str(), "F:\\PRT.BAT",
       "runplot: drive F: is a disk image (imgmount, " + file +
           " line 3), which runplot cannot read; map it to a folder with "
           "RUNPLOT_DRIVE_F=folder\n"},
      {file.c_str(), "E:\\PRT.BAT", ""},
      {file.c_str(), "C:\\PRT.BAT", ""},
      {file.c_str(), "\\ACAD\\PRT.BAT", ""},
  };
  for (const Case& c : cases) {
    ScopedEnv named("RUNPLOT_DOSBOX_CONF", c.Variable);
    EXPECT_EQ(UnmappedDriveLine(c.DosPath, true), c.Line) << c.DosPath;
  }
  // A path on the image's drive opens nothing, never another folder.
  ScopedEnv named("RUNPLOT_DOSBOX_CONF", file.c_str());
  // The image's host path is kept for messages such as the listing below, but is not handed out as
  // the drive's folder.
  EXPECT_EQ(ResolveDosPath("F:\\PRT.BAT", false).HostFolder, "");
  EXPECT_EQ(DriveListing(true),
            "DOSBox configuration: " + file +
                " (RUNPLOT_DOSBOX_CONF)\nC: " + Scratch.string() +
                " (the current directory)\nE: " + (Scratch / "A").string() +
                " (mount, " + file + " line 2)\nF: disk image " +
                (Scratch / "disk.img").string() +
                ", which runplot cannot read (imgmount, " + file +
                " line 3)\n");
  // A drive's own variable still wins.
  ScopedEnv wins("RUNPLOT_DRIVE_F", (Scratch / "A").c_str());
  // The drive's variable is not part of the key, so the same kept configuration, with F: still an
  // image, is overruled at lookup.
  EXPECT_EQ(ResolveDosPath("F:\\X", false).HostFolder,
            (Scratch / "A").string());
  EXPECT_EQ(UnmappedDriveLine("F:\\X", true), "");
}

}  // namespace

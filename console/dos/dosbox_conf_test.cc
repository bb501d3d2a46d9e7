#include "console/dos/dosbox_conf.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "console/dos/dos_path.h"
#include "testutil/dos_fixture.h"
#include "testutil/scoped_env.h"

namespace fs = std::filesystem;

using DosBoxConfTest = DosTest;

TEST_F(DosBoxConfTest, MountLinesOfTheAutoexecSectionGiveTheDrives) {
  fs::create_directories(Scratch / "home" / "dos");
  fs::create_directories(Scratch / "a path");
  fs::create_directories(Scratch / "rel");
  WriteBytes(Scratch / "dosbox.conf",
             "[sdl]\nmount q /nowhere\n"
             "[autoexec]\r\n"
             "# a comment\n"
             "  MOUNT c ~/dos\n"
             "mount d \"" +
                 (Scratch / "a path").string() +
                 "\" -t cdrom\n"
                 "mount -label WORK e rel\n"
                 "imgmount f disk.img\n"
                 "echo \"an open quote\n"
                 "mount\n"
                 "c:\n");
  ScopedEnv home("HOME", (Scratch / "home").c_str());
  ScopedEnv conf("RUNPLOT_DOSBOX_CONF", (Scratch / "dosbox.conf").c_str());
  ScopedEnv d("RUNPLOT_DRIVE_D", nullptr);
  ScopedEnv e("RUNPLOT_DRIVE_E", nullptr);
  EXPECT_EQ(CheckDosBoxConf(), "");
  EXPECT_EQ(DosBoxConfDrive('C'), (Scratch / "home").string() + "/dos");
  EXPECT_EQ(DosBoxConfDrive('D'), (Scratch / "a path").string());
  EXPECT_EQ(DosBoxConfDrive('E'), Scratch.string() + "/rel");
  EXPECT_EQ(DosBoxConfDrive('F'), "");
  EXPECT_EQ(DosBoxConfDrive('Q'), "");
  EXPECT_EQ(ResolveDosPath("E:\\X", false).HostFolder,
            Scratch.string() + "/rel");
  // A drive's own variable still wins.
  ScopedEnv wins("RUNPLOT_DRIVE_E", (Scratch / "a path").c_str());
  EXPECT_EQ(ResolveDosPath("E:\\X", false).HostFolder,
            (Scratch / "a path").string());
}

TEST_F(DosBoxConfTest, ProblemsNameTheFileAndTheLine) {
  std::string file = (Scratch / "bad.conf").string();
  struct Case {
    const char* Text;
    std::string Message;
  } cases[] = {
      {"[autoexec]\nmount c\n", "RUNPLOT_DOSBOX_CONF: " + file +
                                    " line 2: cannot understand \"mount c\""},
      {"[autoexec]\n\nmount 1 /x\n",
       "RUNPLOT_DOSBOX_CONF: " + file +
           " line 3: cannot understand \"mount 1 /x\""},
      {"[autoexec]\nmount c \"/open\n",
       "RUNPLOT_DOSBOX_CONF: " + file +
           " line 2: cannot understand \"mount c \"/open\""},
      {"[autoexec]\nmount c /x -t\n",
       "RUNPLOT_DOSBOX_CONF: " + file +
           " line 2: cannot understand \"mount c /x -t\""},
  };
  ScopedEnv conf("RUNPLOT_DOSBOX_CONF", file.c_str());
  for (const Case& c : cases) {
    WriteBytes(file, c.Text);
    // A new value of the variable reads the file again.
    {
      ScopedEnv other("RUNPLOT_DOSBOX_CONF", "/nonexistent/other.conf");
      CheckDosBoxConf();
    }
    EXPECT_EQ(CheckDosBoxConf(), c.Message);
  }
  ScopedEnv missing("RUNPLOT_DOSBOX_CONF", "/nonexistent/dosbox.conf");
  EXPECT_EQ(CheckDosBoxConf(),
            "RUNPLOT_DOSBOX_CONF: /nonexistent/dosbox.conf: cannot be read");
  // A FIFO would block the start for good; a folder holds no lines.
  std::string fifo = (Scratch / "fifo.conf").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (std::string other : {fifo, Scratch.string()}) {
    ScopedEnv notFile("RUNPLOT_DOSBOX_CONF", other.c_str());
    EXPECT_EQ(CheckDosBoxConf(),
              "RUNPLOT_DOSBOX_CONF: " + other + ": cannot be read");
  }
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
    EXPECT_EQ(CheckDosBoxConf(), "");
    EXPECT_EQ(DosBoxConfDrive('C'), c.DriveC);
    EXPECT_EQ(ResolveDosPath("C:\\PLAN", false).HostFolder, c.DriveC);
  }
}

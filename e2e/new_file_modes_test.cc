// A file the run creates gets the permissions the user's umask leaves of
// 0666, as any other program's new file; a file it replaces keeps its
// own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "e2e/scripted_run.h"

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(NewFileModes, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode) {
  struct Case {
    const char* Umask;
    mode_t Mode;
  };
  for (const Case& c : {Case{"022", 0644}, Case{"002", 0664}, Case{"077", 0600},
                        Case{"027", 0640}}) {
    SCOPED_TRACE(c.Umask);
    ScratchFolder drive = ScratchDrive(
        {{"ACAD/DWGS/PLAN1.DWG", "x"}, {"ACAD/DWGS/RX-1.SCR", "old\r\n"}});
    ASSERT_EQ(chmod((drive.Path / "ACAD/DWGS/RX-1.SCR").c_str(), 0604), 0);
    ScriptedOutcome outcome =
        RunScripted(drive.Path, WholeRunKeys, "", "",
                    std::string("umask ") + c.Umask + ";");
    ASSERT_EQ(outcome.Status, 0) << outcome.Report;
    EXPECT_EQ(ModeOf(drive.Path / "QUE"), c.Mode);
    EXPECT_EQ(ModeOf(drive.Path / "ACAD/DWGS/PRT.BAT"), c.Mode);
    EXPECT_EQ(ModeOf(drive.Path / "ACAD/DWGS/RX-1.SCR"), 0604u);
  }
}

}  // namespace

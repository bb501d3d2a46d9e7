// A listing file left by an earlier run that this run's shell cannot
// replace: the run stops with 75 before the shell runs, instead of
// reading the old names into the list as if they were found now.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"

namespace fs = std::filesystem;

namespace {

const std::string StaleListing = "OLDPLAN  DWG         0 12-01-25   9:00a\r\n";
const std::string OldList = "MINE\r\n";

void ExpectAccessErrorAtTheSearch(const HostPane& pane) {
  ASSERT_TRUE(AnswerFolderQuestion(pane.Run, ""));
  ExpectReportedEnd(pane, "Path/File access error", 75);
}

// No owner write permission is read-only to the program, even for root.
TEST(StaleListing, ReadOnlyListingStopsTheSearch) {
  HostPane pane = StartHostPane(MakeDrive(
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"TMP", StaleListing}, {"QUE", OldList}}));
  chmod((pane.Drive / "TMP").c_str(), 0444);
  RunProgramInPane(pane, "");
  ExpectAccessErrorAtTheSearch(pane);
  ExpectFiles(
      pane.Drive,
      {{"ACAD/DWGS/PLAN1.DWG", ""}, {"QUE", OldList}, {"TMP", StaleListing}});
}

// An ordinary user in a shared folder (world-writable, sticky, like
// /tmp) where another user's listing stays: it can be neither replaced
// nor deleted.
TEST(StaleListing, AnotherUsersListingStopsTheSearch) {
  if (access("/usr/bin/setpriv", X_OK) != 0 || geteuid() != 0)
    GTEST_SKIP() << "setpriv and root are needed to run as an ordinary user";
  HostPane pane = StartHostPane(
      MakeDrive({{"ACAD/DWGS/PLAN1.DWG", ""}, {"TMP", StaleListing}}));
  chmod(pane.Drive.c_str(), 01777);
  RunProgramInPane(pane, "", "",
                   "setpriv --reuid=65534 --regid=65534 --clear-groups");
  ExpectAccessErrorAtTheSearch(pane);
  ExpectFiles(pane.Drive, {{"ACAD/DWGS/PLAN1.DWG", ""}, {"TMP", StaleListing}});
}

}  // namespace

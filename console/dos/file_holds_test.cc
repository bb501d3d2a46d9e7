#include "console/dos/file_holds.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/run_error.h"
#include "testutil/console_fixture.h"
#include "testutil/other_run.h"

namespace {

using FileHoldsTest = ConsoleTest;

TEST_F(FileHoldsTest, OneRunHoldsAFolderAgainstOthers) {
  const std::string folder = Scratch.string();
  OtherRun other(folder, false);
  ASSERT_GT(other.Pid, 0);
  EXPECT_EQ(HoldFolder(folder), ErrorNumber::PermissionDenied);
  EXPECT_FALSE(HoldsFolder(folder));
  // A run killed outright leaves no hold behind.
  other.Kill();
  EXPECT_EQ(HoldFolder(folder), 0);
  EXPECT_EQ(HoldFolder(folder + "/."), 0);
  EXPECT_TRUE(HoldsFolder(folder));
  OtherRun later(folder, false);
  EXPECT_LT(later.Pid, 0);
  ReleaseHolds();
  EXPECT_FALSE(HoldsFolder(folder));
}

TEST_F(FileHoldsTest, AProgramTheRunStartsDoesNotCarryTheHold) {
  const std::string folder = Scratch.string();
  OtherRun other(folder, true);
  ASSERT_GT(other.Pid, 0);
  // The child became sleep(1); its descriptors closed with the exec.
  for (int tries = 0; tries < 100 && HoldFolder(folder) != 0; ++tries)
    usleep(10000);
  EXPECT_TRUE(HoldsFolder(folder));
}

TEST_F(FileHoldsTest, AFolderThatCannotBeOpenedIsUsedUnheld) {
  EXPECT_EQ(HoldFolder((Scratch / "missing").string()), 0);
  EXPECT_FALSE(HoldsFolder((Scratch / "missing").string()));
}

// Without a free descriptor the folder cannot be held, and using it
// unheld would let another run change it meanwhile: the run must end
// with 67 instead.
TEST_F(FileHoldsTest, NoDescriptorForTheHoldIsTooManyFiles) {
  const std::string folder = Scratch.string();
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  std::vector<int> taken;
  struct rlimit tight = saved;
  tight.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    taken.push_back(fd);
  int held = HoldFolder(folder);
  for (int fd : taken) close(fd);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(held, ErrorNumber::TooManyFiles);
  EXPECT_FALSE(HoldsFolder(folder));
}

}  // namespace

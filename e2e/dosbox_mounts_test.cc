// The table of autoexec lines (testutil/dosbox_mount_cases.h) against
// DOSBox itself: each letter's witness file lands where the table says.
// Skipped where DOSBox is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/dosbox_steps.h"
#include "e2e/run_steps.h"
#include "testutil/dosbox_mount_cases.h"

namespace {

namespace fs = std::filesystem;

// The folder below dir that holds the file name, "-" when none does.
std::string FolderHolding(const fs::path& dir, const std::string& name) {
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().filename() == name)
      return fs::relative(entry.path().parent_path(), dir).string();
  }
  return "-";
}

class DosboxMounts : public testing::TestWithParam<MountCase> {};

TEST_P(DosboxMounts, LettersWriteWhereTheTableSays) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  const MountCase& c = GetParam();
  ScratchFolder dir = ScratchDrive({});
  fs::path conf = LayOutMountCase(dir.Path, c, MountCaseWitness);
  WriteBytes(conf, FileBytes(conf) + "exit\n");
  // DOSBox starts in cwd with home as HOME, as the table's relative and
  // "~" folders need.
  std::string status = RunCommand(
      "cd " + ShellQuote((dir.Path / "cwd").string()) +
      " && HOME=" + ShellQuote((dir.Path / "home").string()) +
      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 dosbox "
      "-conf " +
      ShellQuote(conf.string()) + " >/dev/null 2>&1; echo $?");
  ASSERT_EQ(status, "0\n");
  EXPECT_EQ(FolderHolding(dir.Path, "MC.TXT"), c.C);
  EXPECT_EQ(FolderHolding(dir.Path, "MD.TXT"), c.D);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosboxMounts, testing::ValuesIn(MountCases),
                         [](const testing::TestParamInfo<MountCase>& info) {
                           return std::string(info.param.Name);
                         });

class DosboxFindsItsFile : public testing::TestWithParam<FoundCase> {};

// Each file mounts its own folder and writes a witness through it;
// DOSBox starts without a -conf in a scratch HOME and current directory.
TEST_P(DosboxFindsItsFile, ReadsTheFileTheTableSays) {
  if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
  const FoundCase& c = GetParam();
  ScratchFolder dir = ScratchDrive({});
  for (const char* folder : {"user", "local", "cwd", "home"})
    fs::create_directories(dir.Path / folder);
  auto conf = [&](const char* folder) {
    return MountCaseHead + "mount c \"" + (dir.Path / folder).string() +
           "\"\necho x > C:\\READ.TXT\nexit\n";
  };
  if (c.User)
    WriteBytes(dir.Path / "home/.dosbox/dosbox-0.74-3.conf", conf("user"));
  if (c.Local) WriteBytes(dir.Path / "cwd/dosbox.conf", conf("local"));
  std::string status = RunCommand(
      "cd " + ShellQuote((dir.Path / "cwd").string()) +
      " && HOME=" + ShellQuote((dir.Path / "home").string()) +
      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 dosbox "
      "-c exit >/dev/null 2>&1; echo $?");
  ASSERT_EQ(status, "0\n");
  std::string reads = FolderHolding(dir.Path, "READ.TXT");
  EXPECT_EQ(reads == "-" ? "none" : reads, c.Reads);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosboxFindsItsFile,
                         testing::ValuesIn(FoundCases),
                         [](const testing::TestParamInfo<FoundCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace

// A FIFO, a device or a folder where the run expects one of its files:
// the run ends at once with 75 "Path/File access error" instead of
// hanging or reading without end, leaves the odd entry as it was, and
// every file written before it is whole.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/reliability_steps.h"
#include "e2e/scripted_run.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { Fifo, Device, Folder };

struct Case {
  const char* Name;   // test name part
  const char* Entry;  // the path below the drive that is not a file
  Kind What;
  std::string Arguments;  // the command tail
  // The files the run leaves besides the drawing and the odd entry.
  std::map<std::string, std::string> Files;
};

// The batch file of the one drawing PLAN1.
const std::string OnePlanBatch =
    "CLS\r\n"
    "ECHO \xD5" +
    std::string(25, '\xCD') +
    " Status \xCD\xCD\xB8\r\n"
    "ECHO \xB3 1 File(s) to complete             \xB3" +
    std::string(38, ' ') +
    "\r\n"
    "ECHO \xB3 Next File is PLAN1.DWG            \xB3" +
    std::string(38, ' ') +
    "\r\n"
    "ECHO \xD4" +
    std::string(35, '\xCD') +
    "\xBE\r\n"
    "ACAD C:\\ACAD\\DWGS\\PLAN1 RX-1\r\n"
    "STOP2\r\n";

void PrintTo(const Case& c, std::ostream* out) { *out << c.Entry; }

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Fifo:
      return "Fifo";
    case Kind::Device:
      return "Device";
    case Kind::Folder:
      return "Folder";
  }
  return "";
}

void MakeEntry(const fs::path& path, Kind kind) {
  switch (kind) {
    case Kind::Fifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
      break;
    case Kind::Device:
      fs::create_symlink("/dev/zero", path);
      break;
    case Kind::Folder:
      fs::create_directory(path);
      break;
  }
}

void ExpectEntry(const fs::path& path, Kind kind) {
  struct stat info;
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  switch (kind) {
    case Kind::Fifo:
      EXPECT_TRUE(S_ISFIFO(info.st_mode));
      break;
    case Kind::Device:
      EXPECT_EQ(fs::read_symlink(path), "/dev/zero");
      break;
    case Kind::Folder:
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      EXPECT_TRUE(fs::is_empty(path));
      break;
  }
}

class NotAFileTest : public ::testing::TestWithParam<std::tuple<Case, Kind>> {};

TEST_P(NotAFileTest, EndsAtOnceWith75AndKeepsEveryFile) {
  const auto& [c, kind] = GetParam();
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", ""}});
  MakeEntry(drive.Path / c.Entry, kind);
  ScriptedOutcome outcome =
      RunScripted(drive.Path, WholeRunKeys, "", c.Arguments);
  EXPECT_EQ(outcome.Status, 75) << outcome.Report;
  EXPECT_EQ(
      outcome.Report.rfind("Path/File access error in module RUNPLOT  at ", 0),
      0u)
      << outcome.Report;
  ExpectEntry(drive.Path / c.Entry, kind);
  std::vector<std::string> expected = {"ACAD/DWGS/PLAN1.DWG"};
  for (const auto& [name, bytes] : c.Files) {
    expected.push_back(name);
    EXPECT_EQ(FileBytes(drive.Path / name), bytes) << name;
  }
  if (kind != Kind::Folder) expected.push_back(c.Entry);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(drive.Path), expected);
}

const Case Cases[] = {
    // The stale listing cannot be deleted: the shell never runs.
    {"Listing", "TMP", Kind::Fifo, "", {}},
    // The listing is written and read, the list file cannot be; the
    // listing goes with the failed search.
    {"ListFile", "QUE", Kind::Fifo, "", {}},
    {"CommandTailList",
     "MYLIST",
     Kind::Fifo,
     "MYLIST",
     {{"QUE", "PLAN1   \r\n"}}},
    {"BatchFile", "ACAD/DWGS/PRT.BAT", Kind::Fifo, "", {{"QUE", "PLAN1\r\n"}}},
    {"Script",
     "ACAD/DWGS/RX-1.SCR",
     Kind::Fifo,
     "",
     {{"QUE", "PLAN1\r\n"}, {"ACAD/DWGS/PRT.BAT", OnePlanBatch}}},
};

std::string CaseName(
    const ::testing::TestParamInfo<std::tuple<Case, Kind>>& info) {
  return std::string(std::get<0>(info.param).Name) +
         KindName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Entries, NotAFileTest,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(Kind::Fifo,
                                                              Kind::Device,
                                                              Kind::Folder)),
                         CaseName);

}  // namespace

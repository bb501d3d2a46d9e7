#include "console/dos/folder_examination.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/dos/dir_command.h"
#include "testutil/console_fixture.h"
#include "testutil/dos_folder.h"

namespace {

// --- The pool, on entries named by their number -----------------------

// Fails the entry of this number with EIO; -1: none.
std::atomic<int> FailingEntry{-1};
// Each examination waits this long, longer for every third entry, so
// that the workers finish out of order.
std::atomic<long> ExaminationUs{0};

int ExamineNumbered(int, const char* hostName, EntryFacts* facts) {
  int number = std::atoi(hostName);
  long wait = ExaminationUs * (number % 3 == 0 ? 3 : 1);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
  if (number == FailingEntry) return EIO;
  facts->Size = static_cast<unsigned long long>(number);
  facts->IsFolder = number % 5 == 0;
  return 0;
}

size_t ThreadsOfProcess() {
  size_t threads = 0;
  for ([[maybe_unused]] const auto& task :
       std::filesystem::directory_iterator("/proc/self/task"))
    ++threads;
  return threads;
}

// A joined thread has ended, but the kernel may list it a moment longer.
size_t ThreadsOnceSettled(size_t expected) {
  size_t threads = ThreadsOfProcess();
  for (int waited = 0; waited < 1000 && threads > expected; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    threads = ThreadsOfProcess();
  }
  return threads;
}

class ExaminationPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ThreadSanitizer starts a helper thread of its own with the first
    // thread: counted before, not taken for a worker left behind.
    std::thread([] {}).join();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ThreadsBefore = ThreadsOfProcess();
  }
  void TearDown() override {
    FailingEntry = -1;
    ExaminationUs = 0;
    EXPECT_EQ(ThreadsOnceSettled(ThreadsBefore), ThreadsBefore)
        << "a worker outlived it";
  }
  size_t ThreadsBefore = 0;
};

struct Handed {
  std::vector<std::string> Names;
  std::vector<int> Errors;
};

// Adds entries 0..count-1 and takes them back as a listing does; stops
// at the first failed one, as the listing raises there.
Handed ExamineNumbers(FolderExamination& examination, int count) {
  Handed handed;
  auto take = [&](const ExaminedEntry* entry) {
    handed.Names.push_back(entry->DosName);
    handed.Errors.push_back(entry->Error);
    if (entry->Error == 0) {
      EXPECT_EQ(entry->Facts.Size, std::stoull(entry->DosName));
    }
    return entry->Error == 0;
  };
  for (int i = 0; i < count; ++i) {
    if (examination.ExaminesHere()) {
      ExaminedEntry here{std::to_string(i), 0, {}};
      here.Error = examination.ExamineHere(here.DosName.c_str(), &here.Facts);
      if (!take(&here)) return handed;
      continue;
    }
    examination.Add(std::to_string(i).c_str(), std::to_string(i));
    while (const ExaminedEntry* entry = examination.NextReady())
      if (!take(entry)) return handed;
  }
  while (const ExaminedEntry* entry = examination.NextWaiting())
    if (!take(entry)) return handed;
  return handed;
}

std::vector<std::string> Numbers(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::to_string(i));
  return names;
}

TEST_F(ExaminationPoolTest, HandsEntriesBackInTheirOrder) {
  ExaminationUs = 200;
  FolderExamination examination(-1, ExaminationMode::Parallel, ExamineNumbered);
  Handed handed = ExamineNumbers(examination, 300);
  EXPECT_TRUE(examination.Parallel());
  EXPECT_EQ(handed.Names, Numbers(300));
  EXPECT_EQ(handed.Errors, std::vector<int>(300, 0));
}

struct ChoiceCase {
  const char* Name;
  ExaminationMode Mode;
  long ExaminationUs;
  int Entries;
  bool Parallel;
};

class ExaminationChoiceTest : public ExaminationPoolTest,
                              public ::testing::WithParamInterface<ChoiceCase> {
};

TEST_P(ExaminationChoiceTest, StartsThePoolOnlyForSlowFolders) {
  const ChoiceCase& choice = GetParam();
  ExaminationUs = choice.ExaminationUs;
  FolderExamination examination(-1, choice.Mode, ExamineNumbered);
  Handed handed = ExamineNumbers(examination, choice.Entries);
  EXPECT_EQ(examination.Parallel(), choice.Parallel);
  EXPECT_EQ(handed.Names, Numbers(choice.Entries));
}

constexpr long SlowUs = SlowExaminationNs / 1000 * 2;
const int Probed = static_cast<int>(ProbedEntries);

INSTANTIATE_TEST_SUITE_P(
    Choices, ExaminationChoiceTest,
    ::testing::Values(
        ChoiceCase{"FastFolder", ExaminationMode::Automatic, 0, 200, false},
        ChoiceCase{"SlowSmallFolder", ExaminationMode::Automatic, SlowUs,
                   Probed, false},
        ChoiceCase{"SlowLargerFolder", ExaminationMode::Automatic, SlowUs,
                   Probed + 1, true},
        ChoiceCase{"ForcedSerial", ExaminationMode::Serial, SlowUs, 40, false},
        ChoiceCase{"ForcedParallel", ExaminationMode::Parallel, 0, 40, true},
        ChoiceCase{"ForcedParallelEmpty", ExaminationMode::Parallel, 0, 0,
                   false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The listing raises at the failed entry while workers are still busy
// with later ones: unwinding past the examination joins them all.
TEST_F(ExaminationPoolTest, FailureInTheMiddleStopsEveryWorker) {
  ExaminationUs = 300;
  FailingEntry = 150;
  Handed handed;
  {
    FolderExamination examination(-1, ExaminationMode::Parallel,
                                  ExamineNumbered);
    handed = ExamineNumbers(examination, 400);
    EXPECT_GT(ThreadsOfProcess(), ThreadsBefore + 1);
  }
  ASSERT_EQ(handed.Names.size(), 151u);
  EXPECT_EQ(handed.Names.back(), "150");
  EXPECT_EQ(handed.Errors.back(), EIO);
}

TEST_F(ExaminationPoolTest, WorkersBlockAsynchronousSignals) {
  struct Mask {
    static int Examine(int, const char*, EntryFacts* facts) {
      sigset_t mask;
      pthread_sigmask(SIG_BLOCK, nullptr, &mask);
      facts->Size = 0;
      for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGWINCH, SIGCONT, SIGUSR1})
        facts->Size |= sigismember(&mask, signal) ? 0 : 1;
      for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        facts->Size |= sigismember(&mask, fault) ? 2 : 0;
      return 0;
    }
  };
  FolderExamination examination(-1, ExaminationMode::Parallel, Mask::Examine);
  ASSERT_FALSE(examination.ExaminesHere());
  examination.Add("x", "X");
  const ExaminedEntry* entry = examination.NextWaiting();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Facts.Size, 0u) << "1: a signal unblocked, 2: a fault";
  sigset_t callers;
  pthread_sigmask(SIG_BLOCK, nullptr, &callers);
  EXPECT_FALSE(sigismember(&callers, SIGTERM)) << "the caller's mask changed";
}

// --- DIR's listing, serial against parallel ---------------------------

class ListingPathsTest : public ConsoleTest,
                         public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    unsetenv("RUNPLOT_EXAMINE");
    ConsoleTest::TearDown();
  }

  std::string ListingWith(const char* path) {
    setenv("RUNPLOT_EXAMINE", path, 1);
    return DirListing("C:\\DWGS");
  }
};

// Files of many sizes and times (entry i at i:i minutes past midnight
// on day i of December 2026, local time), with folders among them, a
// name DOS cannot show, a link to nothing and names of another
// extension.
void MakeVariedFolder(const std::filesystem::path& folder, int entries) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < entries; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, i % 7 == 3 ? "D%05d.TXT" : "D%05d.DWG", i);
    std::filesystem::path path = folder / name;
    if (i % 11 == 5) {
      std::filesystem::create_directories(path);
    } else {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(i) * 997 * (i % 4 ? 1 : 4099)),
                0);
      close(fd);
    }
    struct tm when = {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 1 + i % 28;
    when.tm_hour = i % 24;
    when.tm_min = i % 60;
    when.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  if (entries > 1) {
    WriteBytes(folder / "longdrawingname.dwg", "x");
    // Left out on either path, as an entry gone since the folder was read.
    std::filesystem::create_symlink("NOWHERE", folder / "GONE.DWG");
  }
}

// The listing without the free space, which other programs change.
std::string WithoutBytesFree(const std::string& listing) {
  size_t files = listing.rfind(" File(s) ");
  return files == std::string::npos ? listing : listing.substr(0, files);
}

TEST_P(ListingPathsTest, SerialAndParallelListingsAreTheSame) {
  const int entries = GetParam();
  MakeVariedFolder(Scratch / "DWGS", entries);
  const std::string serial = ListingWith("serial");
  EXPECT_EQ(WithoutBytesFree(ListingWith("parallel")),
            WithoutBytesFree(serial));
  EXPECT_EQ(WithoutBytesFree(ListingWith("automatic")),
            WithoutBytesFree(serial));
  // Every entry DOS can name is listed, in the folder's own order.
  std::vector<std::string> names;
  DIR* folder = opendir((Scratch / "DWGS").c_str());
  ASSERT_NE(folder, nullptr);
  while (const dirent* entry = readdir(folder))
    if (entry->d_name[0] == 'D') names.push_back(entry->d_name);
  closedir(folder);
  std::vector<std::string> lines = CrLfLines(serial);
  ASSERT_EQ(lines.size(), names.size() + 4);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(lines[3 + i].substr(0, 6) + "." + lines[3 + i].substr(9, 3),
              names[i])
        << i;
  if (entries > 5) {
    EXPECT_NE(serial.find("D00004   DWG  16346812 12-05-26   4:04a\r\n"),
              std::string::npos);
    EXPECT_NE(serial.find("D00005   DWG <DIR>     12-06-26   5:05a\r\n"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ListingPathsTest,
                         ::testing::Values(0, 1,
                                           static_cast<int>(ProbedEntries),
                                           5000));

}  // namespace

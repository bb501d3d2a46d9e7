/*
 * Creates files and folders with a fixed timestamp, so directory listings come out the same on
 * every run, and reads back text lines and folder contents for comparison.
 */
#include "testutil/dos_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "testutil/dos_fixture.h"

void SetListingTime(const std::filesystem::path& path) {
  struct tm when = {};
  // struct tm counts years from 1900 and months from 0, so month 11 is December.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 22;
  when.tm_hour = 15;
  when.tm_min = 15;
  // Lets mktime work out whether daylight saving applies in the local zone.
  when.tm_isdst = -1;
  struct timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void MakeListedFile(const std::filesystem::path& path, size_t size) {
  WriteBytes(path, std::string(size, 'x'));
  SetListingTime(path);
}

void MakeListedFolder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
  // Adding an entry to the folder later changes its modification time, so fill it before stamping
  // it.
  SetListingTime(path);
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end in CR LF";
      // Drops the unfinished tail: "a\r\nb" gives only "a", along with the failure.
      break;
    }
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos);
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> TreeEntries(const std::filesystem::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    entries.push_back(entry.path().lexically_relative(folder).string());
  }
  // The directory iterator promises no order, so sorting makes the result comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

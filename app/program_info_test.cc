#include "app/program_info.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

TEST(ProgramInfo, VersionNamesProgramAndVersion) {
  testing::internal::CaptureStdout();
  PrintVersion();
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_search(
      text, std::regex("^runplot [0-9]+\\.[0-9]+\\.[0-9]+\n[^\n]+\n$")))
      << text;
}

TEST(ProgramInfo, HelpShowsUsageAndEveryOption) {
  testing::internal::CaptureStdout();
  PrintHelp();
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text.rfind("Usage: runplot [LISTFILE]\n", 0), 0u);
  for (const char* word :
       {"--help", "--version", "--show-keys", "--show-drives", "DRAWINGS",
        "RUNPLOT_DRIVE_C", "./dosbox.conf", "~/.dosbox/dosbox-0.74-3.conf",
        "COMSPEC", "PRT.BAT", "RX-1.SCR", "runplot(1)"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
  for (size_t start = 0, end; (end = text.find('\n', start)) != text.npos;
       start = end + 1)
    EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
}

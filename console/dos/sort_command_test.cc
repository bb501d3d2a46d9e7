#include "console/dos/sort_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

struct SortCase {
  const char* Name;
  std::string Input;
  std::string Expected;
};

class SortTextTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTextTest, SortsLikeDosSort) {
  EXPECT_EQ(SortText(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortTextTest,
    ::testing::Values(
        SortCase{"IgnoresLetterCaseAndKeepsEqualLinesInOrder",
                 "b\r\nA\r\na\r\nB\r\nab\r\n", "A\r\na\r\nab\r\nb\r\nB\r\n"},
        SortCase{"BlanksAndEmptyLinesComeFirst",
                 "PLAN1\r\n\r\n Volume\r\n        3 File(s)\r\n",
                 "\r\n        3 File(s)\r\n Volume\r\nPLAN1\r\n"},
        // Only a..z fold: code page 437 letters keep their byte value and
        // sort after every ASCII letter, "_" (95) sorts after "Z" (90)
        // but before folded "a".
        SortCase{"FoldsOnlyAsciiLetters", "\x82x\r\n_\r\nz\r\nA\r\n",
                 "A\r\nz\r\n_\r\n\x82x\r\n"},
        SortCase{"ShorterPrefixFirst", "AB\r\nA\r\n", "A\r\nAB\r\n"},
        SortCase{"LastLineWithoutLineEnd", "b\r\na", "a\r\nb\r\n"},
        SortCase{"LoneLineFeedEndsLine", "b\na\r\n", "a\r\nb\r\n"},
        SortCase{"CtrlZEndsInput", "b\r\na\r\n\x1aignored\r\n", "a\r\nb\r\n"},
        SortCase{"EmptyInput", "", ""},
        // Lines alike in their first eight bytes are told apart further
        // on, with letter case still folded there.
        SortCase{"LongLinesDifferLate",
                 "PLAN0001 dwgB\r\nplan0001 DWGa\r\nPLAN0001 DWG\r\n",
                 "PLAN0001 DWG\r\nplan0001 DWGa\r\nPLAN0001 dwgB\r\n"},
        // The ninth byte, the first past the eight-byte key, decides
        // before the length does.
        SortCase{"NinthByteDecides", "ABCDEFGHB\r\nABCDEFGHAZ\r\nABCDEFGHA\r\n",
                 "ABCDEFGHA\r\nABCDEFGHAZ\r\nABCDEFGHB\r\n"},
        SortCase{"NulBytesSortFirstAndAreNotPadding",
                 std::string("AB\0\r\nAB\r\nA\0C\r\n", 14),
                 std::string("A\0C\r\nAB\r\nAB\0\r\n", 14)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WriteSortedText, WritesWhatSortTextReturns) {
  // Enough lines to need several writes.
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += (i % 3 ? "d" : "D") + std::to_string((i * 7919) % 20011) +
            " DWG        12 12-22-26   3:15p\r\n";
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(WriteSortedText(fileno(file), text));
  std::string written(static_cast<size_t>(ftell(file)), '\0');
  rewind(file);
  ASSERT_EQ(fread(written.data(), 1, written.size(), file), written.size());
  std::fclose(file);
  EXPECT_EQ(written, SortText(text));
  EXPECT_EQ(written.size(), text.size());
}

TEST(WriteSortedText, FailedWriteIsReported) {
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  errno = 0;
  EXPECT_FALSE(WriteSortedText(full, "B\r\nA\r\n"));
  EXPECT_EQ(errno, ENOSPC);
  close(full);
}

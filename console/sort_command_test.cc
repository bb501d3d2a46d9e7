/*
 * Runs whole texts through SortText and compares the complete result, so one case checks line
 * order, line ends and dropped input together. Every SortCase becomes a separate test that fails
 * under its own name.
 */
#include "console/sort_command.h"

#include <gtest/gtest.h>

struct SortCase {
  // Forms the end of the test's name, where googletest accepts only letters, digits and
  // underscores and wants no two alike.
  const char* Name;
  std::string Input;
  std::string Expected;
};

class SortTextTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTextTest, SortsLikeDosSort) {
  EXPECT_EQ(SortText(GetParam().Input), GetParam().Expected);
}

// Expected output ends lines with CR LF even where the input had a lone LF or nothing.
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
        SortCase{"CtrlZEndsInput", "b\r\na\r\n\x1aignored\r\n",
                 "a\r\nb\r\n"},
        SortCase{"EmptyInput", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

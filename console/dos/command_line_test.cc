/*
 * Checks the splitter with a table of lines, each run as a test of its own that compares all five
 * parts, and the word matcher with direct calls that share one argument variable.
 */
#include "console/dos/command_line.h"

#include <gtest/gtest.h>

// One row: the input Line, the parts expected from it, and Name, which ends the test's own name
// and so must be unique and made of letters, digits or underscores.
struct SplitCase {
  const char* Name;
  std::string Line;
  std::string First;
  bool Piped;
  std::string Second;
  bool Redirected;
  std::string Target;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAtLastRedirectionAndPipe) {
  const SplitCase& c = GetParam();
  CommandLine parts = SplitCommandLine(c.Line);
  EXPECT_EQ(parts.First, c.First);
  // "DIR X |" would leave Second empty too, so only the flag tells it from a line without a pipe.
  EXPECT_EQ(parts.Piped, c.Piped);
  EXPECT_EQ(parts.Second, c.Second);
  EXPECT_EQ(parts.Redirected, c.Redirected);
  EXPECT_EQ(parts.Target, c.Target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"SearchLine", "DIR C:\\ACAD\\DWGS\\*.DWG | SORT > tmp.",
                  "DIR C:\\ACAD\\DWGS\\*.DWG", true, "SORT", true, "tmp."},
        SplitCase{"DirAlone", "DIR X", "DIR X", false, "", false, ""},
        SplitCase{"DirRedirected", "DIR X > out", "DIR X", false, "", true,
                  "out"},
        SplitCase{"DirPiped", "DIR X | SORT", "DIR X", true, "SORT", false, ""},
        // A typed folder cannot add a redirection or a pipe of its own.
        SplitCase{"TypedRedirectionStaysInPath",
                  "DIR X >C:\\ACAD\\DWGS\\PLAN1.DWG |\\*.DWG | SORT > tmp.",
                  "DIR X >C:\\ACAD\\DWGS\\PLAN1.DWG |\\*.DWG", true, "SORT",
                  true, "tmp."},
        // A "|" after the last ">" is part of the file name.
        SplitCase{"PipeAfterRedirectionIsTarget", "DIR X > a|b", "DIR X", false,
                  "", true, "a|b"},
        SplitCase{"BlanksTrimmed", "  DIR X  |  SORT  >  tmp.  ", "DIR X", true,
                  "SORT", true, "tmp."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MatchCommandWordTest, MatchesWordInAnyCaseFollowedByBlankOrEnd) {
  std::string_view argument;
  EXPECT_TRUE(MatchCommandWord("dir  C:\\X ", "DIR", &argument));
  EXPECT_EQ(argument, "C:\\X");
  // argument still holds C:\X here, so the empty value expected next shows that a match overwrites
  // it.
  EXPECT_TRUE(MatchCommandWord("SORT", "SORT", &argument));
  EXPECT_EQ(argument, "");
  // All three letters match; the X after them is what makes this false.
  EXPECT_FALSE(MatchCommandWord("DIRX", "DIR", &argument));
  EXPECT_FALSE(MatchCommandWord("DI", "DIR", &argument));
}

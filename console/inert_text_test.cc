/*
 * Runs InertText over a table of named cases, each comparing the whole output for one text, locale
 * and limit.
 */
#include "console/inert_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InertCase {
  const char* Name;
  std::string Text;
  bool Utf8;
  std::size_t Limit;
  std::string Shown;
};

class InertTextCases : public testing::TestWithParam<InertCase> {};

TEST_P(InertTextCases, ShowsWhatAFriendlyTerminalWouldPrint) {
  const InertCase& c = GetParam();
  EXPECT_EQ(InertText(c.Text, c.Utf8, c.Limit), c.Shown);
}

const std::size_t All = std::string::npos;

INSTANTIATE_TEST_SUITE_P(
    Texts, InertTextCases,
    testing::Values(
        InertCase{"Plain", "C:\\ACAD\\DWGS", true, All, "C:\\ACAD\\DWGS"},
        InertCase{"EscapesAndBell", "a\x1b]2;PWNED\a\x1b[2Jb", true, All,
                  "a?]2;PWNED??[2Jb"},
        InertCase{"TabNewlineDelete", "\t\n\x7f", false, All, "???"},
        InertCase{"Utf8Kept", "caf\xc3\xa9", true, All, "caf\xc3\xa9"},
        InertCase{"Utf8InAnotherLocale", "caf\xc3\xa9", false, All, "caf??"},
        InertCase{"C1ControlAsUtf8",
                  "x\xc2\x9b"
                  "2J",
                  true, All, "x??2J"},
        InertCase{"EightBitCsi",
                  "x\x9b"
                  "2J",
                  true, All, "x?2J"},
        InertCase{"CutShort", "abc\xe2\x94\x80", true, 3, "abc..."},
        InertCase{"TruncatedUtf8", "ab\xe2\x94", true, All, "ab??"},
        InertCase{"OverlongSlash", "\xc0\xaf", true, All, "??"},
        InertCase{"CutAfterLimit", std::string(250, 'x'), true, EchoedTextLimit,
                  std::string(200, 'x') + "..."},
        InertCase{"ExactlyTheLimit", std::string(200, 'x'), true,
                  EchoedTextLimit, std::string(200, 'x')},
        InertCase{"CharactersNotBytes", "\xc3\xa9\xc3\xa9\xc3\xa9", true, 2,
                  "\xc3\xa9\xc3\xa9..."}),
    [](const testing::TestParamInfo<InertCase>& info) {
      // Becomes part of the test's name, so each Name must be unique and hold only letters, digits
      // or underscores.
      return std::string(info.param.Name);
    });

}  // namespace

/*
 * Checks the sorting of arguments through a table of command lines, and the refusal line through
 * examples. Each table row becomes an argv like the one main receives, is read once, and is
 * compared by action and refused text. Rows that run are also compared word by word.
 */
#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<const char*> Argv;  // after the program's name
  ProgramAction Action;
  std::vector<std::string> Tail;  // for Run
  std::string Refused;            // for RefuseOption
};

}  // namespace

TEST(ProgramArguments, OptionsCountOnlyAloneAndAnyOtherDashIsRefused) {
  using A = ProgramAction;
  const Case cases[] = {
      {{}, A::Run, {}, ""},
      {{"--help"}, A::Help, {}, ""},
      {{"-h"}, A::Help, {}, ""},
      {{"--version"}, A::Version, {}, ""},
      {{"-V"}, A::Version, {}, ""},
      {{"--show-keys"}, A::ShowKeys, {}, ""},
      {{"--show-drives"}, A::ShowDrives, {}, ""},
      {{"--show-drives", "x"}, A::RefuseOption, {}, "--show-drives"},
      {{"JOBS.TXT"}, A::Run, {"JOBS.TXT"}, ""},
      {{"JOBS.TXT", "-h"}, A::Run, {"JOBS.TXT", "-h"}, ""},
      {{""}, A::Run, {""}, ""},
      {{"-x"}, A::RefuseOption, {}, "-x"},
      {{"-v"}, A::RefuseOption, {}, "-v"},
      {{"--bogus"}, A::RefuseOption, {}, "--bogus"},
      {{"--help=x"}, A::RefuseOption, {}, "--help=x"},
      {{"-h", "extra"}, A::RefuseOption, {}, "-h"},
      {{"--version", "--help"}, A::RefuseOption, {}, "--version"},
      {{"-"}, A::RefuseOption, {}, "-"},
      {{"---"}, A::RefuseOption, {}, "---"},
      {{"--"}, A::Run, {}, ""},
      {{"--", "-JOBS"}, A::Run, {"-JOBS"}, ""},
      {{"--", "--help"}, A::Run, {"--help"}, ""},
      {{"--", "A", "B"}, A::Run, {"A", "B"}, ""},
      {{"--", "--"}, A::Run, {"--"}, ""},
      {{".\\-JOBS"}, A::Run, {".\\-JOBS"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"runplot"};
    argv.insert(argv.end(), c.Argv.begin(), c.Argv.end());
    // Ends the array as main's argv ends; the count passed leaves it out. A row without arguments
    // has size 2 here and argc 1.
    argv.push_back(nullptr);
    ProgramArguments command =
        ReadProgramArguments(static_cast<int>(argv.size()) - 1, argv.data());
    std::string shown = c.Argv.empty() ? "(none)" : c.Argv[0];
    EXPECT_EQ(command.Action, c.Action) << shown;
    EXPECT_EQ(command.Refused, c.Refused) << shown;
    if (c.Action != A::Run) continue;
    // Stops the test at an empty vector, where reading element 0 and begin() + 1 would be
    // undefined.
    ASSERT_FALSE(command.Arguments.empty()) << shown;
    EXPECT_STREQ(command.Arguments[0], "runplot");
    // Copied into strings so that the comparison is of text; const char* elements would compare as
    // addresses.
    std::vector<std::string> tail(command.Arguments.begin() + 1,
                                  command.Arguments.end());
    EXPECT_EQ(tail, c.Tail) << shown;
  }
}

TEST(ProgramArguments, RefusalShowsTheArgumentInert) {
  EXPECT_EQ(UnknownOptionLine("-x", true),
            "runplot: unknown option '-x' (see runplot --help)\n");
  EXPECT_EQ(UnknownOptionLine("-\x1b]0;pwned\a\xc3\xa9", true),
            "runplot: unknown option '-?]0;pwned?\xc3\xa9' (see runplot "
            "--help)\n");
  EXPECT_EQ(UnknownOptionLine("-\xc3\xa9", false),
            "runplot: unknown option '-?"
            "?' (see runplot --help)\n");
  std::string shown = UnknownOptionLine("-" + std::string(1000, 'x'), true);
  // The fixed words take 48 bytes, so the echoed argument, dots included, may take at most 251 of
  // its 1001.
  EXPECT_LT(shown.size(), 300u);
  EXPECT_NE(shown.find("...' (see runplot --help)\n"), std::string::npos);
}

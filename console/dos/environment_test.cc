/*
 * Checks environment lookup and the command tail, under the default name rules and under
 * RUNPLOT_DOS_NAMES=8.3, where accented letters come back as single CP437 bytes instead of UTF-8.
 */
#include "console/dos/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>

#include "console/run_error.h"
#include "testutil/error_capture.h"
#include "testutil/scoped_env.h"

TEST(GetEnv, ExactCaseSensitiveName) {
  unsetenv("DRAWINGS");
  setenv("drawings", "C:\\LOWER", 1);
  EXPECT_EQ(GetEnv("DRAWINGS"), "");
  EXPECT_EQ(GetEnv("drawings"), "C:\\LOWER");
  // The "=1" at the end shows that the value is split off at the first "=" only.
  setenv("DRAWINGS", "C:\\\xC3\x84NDERN=1", 1);  // UTF-8 on the host
  EXPECT_EQ(GetEnv("DRAWINGS"), "C:\\\xC3\x84NDERN=1");
  {
    ScopedEnv rules("RUNPLOT_DOS_NAMES", "8.3");
    EXPECT_EQ(GetEnv("DRAWINGS"), "C:\\\x8ENDERN=1");
  }
  // A mere prefix of a variable that is still set must not match.
  EXPECT_EQ(GetEnv("DRAWING"), "");
  unsetenv("drawings");
  unsetenv("DRAWINGS");
}

TEST(GetEnv, BadNamesAreError5) {
  for (const char* name : {"", "A B", "A=B", "=", " "}) {
    EXPECT_EQ(ErrorOf([name] { GetEnv(name); }), 5) << name;
  }
}

// Leading blanks go but trailing ones stay, and accented letters keep their case.
TEST(CommandTail, ArgumentsJoinedAndUpperCased) {
  struct Case {
    std::vector<const char*> Argv;
    const char* Tail;
    const char* Rules = nullptr;
  } cases[] = {
      {{"runplot"}, ""},
      {{"runplot", "list.txt"}, "LIST.TXT"},
      {{"runplot", "  c:\\acad\\my.lst", "two"}, "C:\\ACAD\\MY.LST TWO"},
      {{"runplot", "trail  "}, "TRAIL  "},
      {{"runplot", "   "}, ""},
      {{"runplot", "\xC3\xA4nd\xC3\xA9r"}, "\xC3\xA4ND\xC3\xA9R"},
      {{"runplot", "\xC3\xA4nd\xC3\xA9r"}, "\x84ND\x82R", "8.3"},
  };
  for (const Case& c : cases) {
    ScopedEnv rules("RUNPLOT_DOS_NAMES", c.Rules);
    SetCommandArguments(static_cast<int>(c.Argv.size()), c.Argv.data());
    EXPECT_EQ(CommandTail(), c.Tail);
  }
  // With a count of 0 the null argv is never read, and the stored tail is empty again for later
  // tests.
  SetCommandArguments(0, nullptr);
}

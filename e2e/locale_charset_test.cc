// Typing in an 8-bit locale, as a user of an ISO-8859-1 terminal does:
// the locale is made with localedef into a scratch folder (LOCPATH), so
// the test needs no locale installed on the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

constexpr const char* Latin1Locale = "fr_FR.ISO-8859-1";

TEST(EightBitLocale, TypedLettersBecomeCodePage437AndShowAsLatin1) {
  ScratchFolder locales(MakeScratchPath("runplot-locales"));
  std::string made =
      RunCommand("localedef -i fr_FR -f ISO-8859-1 " +
                 ShellQuote((locales.Path / Latin1Locale).string()) +
                 " >/dev/null 2>&1 && echo made");
  ASSERT_EQ(made, "made\n") << "localedef (Debian's locales) is needed";
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN.DWG", "AC1009\r\n"}});
  ScratchFolder output(MakeScratchPath("runplot-output"));
  std::filesystem::path copy = output.Path / "terminal.bin";

  ForgetOuterSettings();
  RunOptions options;
  options.WorkingDir = drive.Path;
  options.Env = {{"LOCPATH", locales.Path.string()},
                 {"LANG", Latin1Locale},
                 {"LC_ALL", Latin1Locale}};
  options.OutputCopy = copy;
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(AnswerFolderQuestion(run, ""));
  ASSERT_TRUE(WaitForEditor(run));
  // e acute, a umlaut, sharp s as the terminal sends them in Latin-1.
  SendBytes(run, "\xE9\xE4\xDF");
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  ASSERT_TRUE(WaitForStatusScreen(run));

  std::string que = FileBytes(drive.Path / "QUE");
  ASSERT_GE(que.size(), 3u);
  EXPECT_EQ(que.substr(0, 3), "\x82\x84\xE1") << que;
  // The screen got them as the locale's own glyphs, one after the other
  // as they were typed, and never as UTF-8.
  std::string shown = FileBytes(copy);
  for (const char* glyph : {"\xE9", "\xE4", "\xDF"})
    EXPECT_NE(shown.find(glyph), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\xC3\xA9"), std::string::npos);
  // The box lines have no Latin-1 glyph: line drawing, as before.
  EXPECT_EQ(shown.find("\xE2\x95"), std::string::npos);
}

}  // namespace

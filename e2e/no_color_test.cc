// NO_COLOR, as a user who sets it sees it: the run is drawn as on a
// monochrome terminal, in bold and reverse video.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/run_steps.h"
#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"
#include "testutil/sgr_colours.h"

namespace {

struct NoColorCase {
  const char* Value;  // nullptr: unset
  bool Colours;
};

class NoColor : public ::testing::TestWithParam<NoColorCase> {};

// The terminal's bytes from the start to the list editor.
std::string BytesToTheEditor(const char* noColor, std::string& legendRow) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN.DWG", "AC1009\r\n"}});
  ScratchFolder output(MakeScratchPath("runplot-output"));
  std::filesystem::path copy = output.Path / "terminal.bin";
  ForgetOuterSettings();
  unsetenv("NO_COLOR");
  RunOptions options;
  options.WorkingDir = drive.Path;
  if (noColor) options.Env = {{"NO_COLOR", noColor}};
  options.OutputCopy = copy;
  TmuxRun run = StartRun(options);
  EXPECT_TRUE(AnswerFolderQuestion(run, ""));
  EXPECT_TRUE(WaitForEditor(run));
  WaitForQuiet(run);
  for (const std::string& row : CaptureWithColours(run))
    if (row.find(ScreenMark::EditorLegend) != std::string::npos)
      legendRow = row;
  return FileBytes(copy);
}

TEST_P(NoColor, DrawsInBoldAndReverseOnly) {
  std::string legendRow;
  std::string bytes = BytesToTheEditor(GetParam().Value, legendRow);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(ColourParameters(bytes).empty(), !GetParam().Colours)
      << ColourParameters(bytes);
  // The key legend (black on cyan) is in reverse video without colours.
  ASSERT_FALSE(legendRow.empty());
  EXPECT_EQ(legendRow.find("\x1b[7m") != std::string::npos, !GetParam().Colours)
      << legendRow;
}

INSTANTIATE_TEST_SUITE_P(Values, NoColor,
                         ::testing::Values(NoColorCase{"1", false},
                                           NoColorCase{"yes", false},
                                           NoColorCase{"", true},
                                           NoColorCase{nullptr, true}),
                         [](const auto& info) {
                           const char* v = info.param.Value;
                           return std::string(!v   ? "Unset"
                                              : *v ? "Set"
                                                   : "Empty") +
                                  std::to_string(info.index);
                         });

}  // namespace

/*
 * Runs the program once with each option and checks the exit status, then how the first screen row
 * begins.
 */
#include <gtest/gtest.h>

#include "e2e/tmux_harness.h"

TEST(ProgramOptions, VersionAndHelpExitZeroWithoutTerminalSetUp) {
  for (const char* option : {"--version", "--help"}) {
    RunOptions options;
    options.Args = {option};
    TmuxRun run = StartRun(options);
    EXPECT_EQ(WaitForExit(run), 0) << option;
    std::vector<std::string> screen = Capture(run);
    ASSERT_FALSE(screen.empty());
    // The std::string makes this compare text; two plain literals would compare addresses.
    EXPECT_NE(
        screen[0].find(option == std::string("--version") ? "runplot "
                                                          : "Usage: runplot"),
        std::string::npos)
        << screen[0];
    StopRun(run);
  }
}

// Standard output in a file while standard input is the terminal
// (`runplot > screen.txt` typed at a shell): the run draws on the
// controlling terminal and reads its keys raw as any run does, gives the
// terminal back, and leaves the last screen as text in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/plot_steps.h"
#include "e2e/reliability_steps.h"

namespace {

TEST(RedirectedOutput, TheScreenIsDrawnOnTheTerminalAndTheFileGetsItsText) {
  HostPane pane = StartHostPane(MakeDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}}));
  const std::filesystem::path screen = pane.Notes / "screen.txt";
  RunProgramInPane(pane, "", "> " + ShellQuote(screen.string()));
  // Every key reaches the program at once, F10 among them, and the
  // screens show as they come.
  ASSERT_TRUE(ReachChangeQuestion(pane.Run));
  EXPECT_EQ(RowOf(Capture(pane.Run), 1).find("^["), std::string::npos);
  SendText(pane.Run, "N");
  SendKeys(pane.Run, {"Enter"});
  ASSERT_TRUE(WaitForClosing(pane.Run));
  EXPECT_EQ(PaneStatus(pane), 0);
  ExpectTerminalGivenBack(pane);
  const std::string text = FileBytes(screen);
  EXPECT_NE(text.find("Instructions for Runplot"), std::string::npos) << text;
  EXPECT_NE(text.find("Enter  RX1 PRT  to start processing."),
            std::string::npos)
      << text;
  // Plain text: no escape sequence of the terminal's drawing.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(FileBytes(pane.Drive / "QUE"), "PLAN1\r\n");
}

}  // namespace

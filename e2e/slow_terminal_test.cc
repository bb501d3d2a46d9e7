// A terminal that takes output slowly, set non-blocking by someone else:
// the program waits until it can write more and every frame arrives
// whole.  A terminal that goes away ends the run as a hang-up does.
//
// The program runs on a pty of this test's own, so that the test decides
// when the terminal takes output: flow control on the pty stops it
// (tcflow TCOOFF), as a terminal busy elsewhere would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "e2e/pty_run.h"
#include "e2e/run_steps.h"

namespace {

// While the terminal takes nothing, the program's writes meet EAGAIN;
// the frames it draws meanwhile arrive whole once the terminal takes
// output again, read a few bytes at a time.
TEST(SlowTerminal, FramesArriveWholeOnANonBlockingTerminal) {
  ScratchFolder drive = ScratchDrive(
      {{"ACAD/DWGS/PLAN1.DWG", "x"}, {"ACAD/DWGS/PLAN2.DWG", "x"}});
  PtyRun run;
  StartOnPty(run, drive.Path);
  ASSERT_TRUE(ReadUntil(run, ScreenMark::AnyKey));
  struct Step {
    const char* Keys;
    std::string_view Shows;  // the last text of the frame the keys lead to
  };
  for (Step step : {Step{" ", ScreenMark::FolderQuestion},
                    Step{"\r", ScreenMark::EditorLegend}}) {
    SCOPED_TRACE(step.Shows);
    ASSERT_EQ(tcflow(run.Slave, TCOOFF), 0);
    Type(run, step.Keys);
    // Time for the program to meet the stopped terminal.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(tcflow(run.Slave, TCOON), 0);
    EXPECT_TRUE(ReadUntil(run, step.Shows, 7, 500));
  }
  EXPECT_NE(run.Output.find("PLAN2"), std::string::npos);
  Type(run, "\x1b");
  EXPECT_EQ(ExitStatus(run), 0);
}

// The terminal closes under the program: its next write fails with EIO
// and it ends with the status of a hang-up.
TEST(SlowTerminal, ATerminalThatHasGoneEndsTheRunAsAHangUp) {
  ScratchFolder drive = ScratchDrive({{"ACAD/DWGS/PLAN1.DWG", "x"}});
  PtyRun run;
  StartOnPty(run, drive.Path);
  ASSERT_TRUE(ReadUntil(run, ScreenMark::AnyKey));
  close(run.Master);
  close(run.Slave);
  run.Master = run.Slave = -1;
  EXPECT_EQ(ExitStatus(run), 128 + SIGHUP);
}

}  // namespace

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

#include "e2e/run_steps.h"

namespace {

// The program on a pty, without a controlling terminal (so that closing
// the pty sends it no SIGHUP: the write error alone must end it).  The
// object ends the program however the test ends.
struct PtyRun {
  int Master = -1;
  int Slave = -1;
  pid_t Pid = -1;
  std::string Output;

  PtyRun() = default;
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;
  ~PtyRun() {
    if (Pid > 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
  }
};

void StartOnPty(PtyRun& run, const std::filesystem::path& drive) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(openpty(&run.Master, &run.Slave, nullptr, nullptr, &size), 0);
  run.Pid = fork();
  ASSERT_GE(run.Pid, 0);
  if (run.Pid == 0) {
    setsid();
    for (int fd = 0; fd <= 2; ++fd) dup2(run.Slave, fd);
    close(run.Master);
    close(run.Slave);
    // One open file for all three: non-blocking for output and input.
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    if (chdir(drive.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("RUNPLOT_DRIVE_C", drive.c_str(), 1);
    for (const char* name : {"DRAWINGS", "COMSPEC", "LC_ALL"}) unsetenv(name);
    execl(RUNPLOT_BINARY, RUNPLOT_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
}

// Reads what the program writes, at most `piece` bytes at a time with a
// pause after each, until the output holds the text; false on time-out.
bool ReadUntil(PtyRun& run, std::string_view text, size_t piece = 4096,
               int pauseUs = 0, int timeoutMs = 5000) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (run.Output.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd in{run.Master, POLLIN, 0};
    if (poll(&in, 1, 50) <= 0) continue;
    char buffer[4096];
    ssize_t got = read(run.Master, buffer, std::min(piece, sizeof buffer));
    if (got <= 0) return false;
    run.Output.append(buffer, static_cast<size_t>(got));
    if (pauseUs > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
  }
  return true;
}

void Type(const PtyRun& run, std::string_view keys) {
  ASSERT_EQ(write(run.Master, keys.data(), keys.size()),
            static_cast<ssize_t>(keys.size()));
}

std::optional<int> ExitStatus(PtyRun& run, int timeoutMs = 5000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    int status = 0;
    if (waitpid(run.Pid, &status, WNOHANG) == run.Pid) {
      run.Pid = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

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

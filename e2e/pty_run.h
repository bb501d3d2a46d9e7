// The program on a pty of the test's own, for tests that must play the
// terminal themselves: decide when it takes output, or what it answers
// and when.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

// Starts the program on a pty of 80 x 25 with the drive as C: and its
// current directory, under the terminal type given.
inline void StartOnPty(PtyRun& run, const std::filesystem::path& drive,
                       const char* term = "xterm-256color") {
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
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("RUNPLOT_DRIVE_C", drive.c_str(), 1);
    for (const char* name : {"DRAWINGS", "COMSPEC", "LC_ALL"}) unsetenv(name);
    execl(RUNPLOT_BINARY, RUNPLOT_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
}

// Reads what the program writes, at most `piece` bytes at a time with a
// pause after each, until the output holds the text; false on time-out.
inline bool ReadUntil(PtyRun& run, std::string_view text, size_t piece = 4096,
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

inline void Type(const PtyRun& run, std::string_view keys) {
  ASSERT_EQ(write(run.Master, keys.data(), keys.size()),
            static_cast<ssize_t>(keys.size()));
}

inline std::optional<int> ExitStatus(PtyRun& run, int timeoutMs = 5000) {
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

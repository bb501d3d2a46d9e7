/*
 * Runs a child process to its end and reports its times, peak memory and exit status, with two
 * small helpers for a live process's CPU time and for medians. On a pty the parent first reads and
 * types until the terminal closes and only then collects the child, because a child stuck on a
 * full terminal would never exit. Without a pty the child works on files and the parent just
 * waits.
 */
#include "bench/measure.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace {

// Reads the pty until the child's side is closed (EIO), so that the
// child never blocks on a full terminal; meanwhile types the command's
// keys into it, as fast as the child takes them, then the nudge every
// 100 ms.
void DrainPty(int master, const ChildCommand& command) {
  char buffer[65536];
  // Never blocked in a write while the child waits for its output to be
  // read.
  if (!command.PtyTyping.empty() || !command.PtyNudge.empty())
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  const std::string_view pattern = command.PtyTyping;
  const size_t total = pattern.size() * command.PtyTypingTimes;
  // One piece of whole patterns to write from.
  std::string piece;
  while (!pattern.empty() && piece.size() < 4096) piece += pattern;
  size_t typed = 0;
  auto nudged = std::chrono::steady_clock::now();
  for (;;) {
    bool typing = typed < total;
    pollfd fd = {master, static_cast<short>(POLLIN | (typing ? POLLOUT : 0)),
                 0};
    // Without a nudge there is nothing to do until the pty is ready; with one, the timeout wakes
    // the loop even when the child is silent.
    int ready = poll(&fd, 1, command.PtyNudge.empty() ? -1 : 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return;
    if ((fd.revents & POLLOUT) != 0) {
      // typed counts bytes, so a short write resumes in mid-pattern. With a 3-byte pattern typed
      // 2000 times, piece is 4098 bytes; after 100 bytes, from is 1 and length is min(4097, 5900).
      size_t from = typed % pattern.size();
      size_t length = std::min(piece.size() - from, total - typed);
      ssize_t put = write(master, piece.data() + from, length);
      if (put > 0) typed += static_cast<size_t>(put);
    }
    if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!typing && !command.PtyNudge.empty() &&
        now - nudged >= std::chrono::milliseconds(100)) {
      if (write(master, command.PtyNudge.data(), command.PtyNudge.size()) < 0 &&
          errno != EAGAIN)
        return;
      nudged = now;
    }
  }
}

}  // namespace

ChildUsage RunMeasured(const ChildCommand& command) {
  auto started = std::chrono::steady_clock::now();
  int master = -1;
  pid_t pid;
  if (command.OnPty) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &size);
  } else {
    pid = fork();
  }
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Done before the files are opened, so relative paths in StdinFile and StdoutFile start from
    // WorkingDir.
    if (!command.WorkingDir.empty() && chdir(command.WorkingDir.c_str()) != 0)
      _exit(126);
    if (!command.OnPty) {
      int in = open(command.StdinFile.c_str(), O_RDONLY);
      int out =
          open(command.StdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
    }
    // Unset first, so a name in both lists ends up with its SetEnv value.
    for (const std::string& name : command.UnsetEnv) unsetenv(name.c_str());
    for (const std::string& entry : command.SetEnv)
      putenv(strdup(entry.c_str()));
    std::vector<char*> argv;
    for (const std::string& arg : command.Argv)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp fails; _exit keeps the child from flushing stdio buffers copied from
    // the parent.
    _exit(127);
  }
  if (master >= 0) {
    DrainPty(master, command);
    close(master);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ChildUsage result;
  result.WallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  result.CpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                      usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  result.PeakKilobytes = usage.ru_maxrss;
  // A child killed by signal 9 reports 137, as in a shell.
  result.Status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

double ProcessCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  // Stays 0 if the process is gone and the file cannot be read.
  double nanoseconds = 0;
  in >> nanoseconds;
  return nanoseconds / 1e9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  // For {1, 3, 5, 9} middle is 2, giving (3 + 5) / 2 = 4.
  return values.size() % 2 ? values[middle]
                           : (values[middle - 1] + values[middle]) / 2;
}

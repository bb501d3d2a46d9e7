#include "console/terminal/host_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/retry_interrupted.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"

namespace {

// In the child between fork and exec, with every signal held: only
// async-signal-safe calls.  The signal dispositions go back to those the
// program started with and the mask is emptied, so that the host
// program starts as the program itself did; a failed exec sends its
// errno up the close-on-exec pipe.
[[noreturn]] void ExecHostProgram(const char* program, char* const argv[],
                                  int reportPipe, int terminalFd) {
  RestoreStartingSignals();
  // Done here as well as in the parent, so that the program never runs
  // before it has its group and the terminal.
  if (setpgid(0, 0) == 0 && terminalFd >= 0)
    GiveTerminalTo(terminalFd, getpid());
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(program, argv);
  int error = errno;
  ssize_t ignored = write(reportPipe, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// The standard descriptor of the terminal whose foreground group we
// are, so that the host program's group can be handed the terminal as a
// job-control shell does; -1 when we are not in the foreground of any
// (a piped run still has it on standard output).
int ForegroundTerminal() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (isatty(fd) && tcgetpgrp(fd) == getpgrp()) return fd;
  return -1;
}

// With the terminal's foreground the host program is stopped by Ctrl+Z
// alone; the program then stops too, so that the user's shell sees the
// job stop, and both go on together.
void WaitForChild(pid_t child, int terminalFd) {
  int status;
  for (;;) {
    pid_t got = RetryInterrupted([&] {
      return waitpid(child, &status, terminalFd >= 0 ? WUNTRACED : 0);
    });
    if (got < 0 || !WIFSTOPPED(status)) return;
    GiveTerminalTo(terminalFd, getpgrp());
    raise(SIGTSTP);
    GiveTerminalTo(terminalFd, child);
    kill(-child, SIGCONT);
  }
}

// True when the child reached exec; reading returns 0 bytes once exec
// closed the pipe, or the child's errno when exec failed.
bool ChildStarted(int reportPipe) {
  int error = 0;
  ssize_t got =
      RetryInterrupted([&] { return read(reportPipe, &error, sizeof error); });
  return got == 0;
}

}  // namespace

HostProgramEnd RunHostProgram(const std::string& program,
                              const std::vector<std::string>& arguments) {
  if (program.empty() || program.front() != '/' ||
      access(program.c_str(), X_OK) != 0)
    return HostProgramEnd::CannotStart;
  std::vector<std::string> words = arguments;
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return HostProgramEnd::CannotStart;

  DrawScreen();
  SuspendHost();
  // Ctrl+C and Ctrl+\ in cooked mode reach the whole foreground group:
  // they are the host program's to act on, not ours, as with system(3).
  struct sigaction ignore = {}, oldInterrupt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  const int terminalFd = ForegroundTerminal();
  // Held until the child is recorded, so that no handler of ours runs in
  // the child and none in the parent misses the child.
  sigset_t all, previousMask;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previousMask);
  pid_t child = fork();
  int forkError = errno;
  if (child == 0) {
    close(report[0]);
    ExecHostProgram(program.c_str(), argv.data(), report[1], terminalFd);
  }
  int childTerminal = -1;
  if (child > 0) {
    // The child may have reached exec already, after its own setpgid.
    bool ownGroup = setpgid(child, child) == 0 || getpgid(child) == child;
    if (ownGroup && terminalFd >= 0) {
      childTerminal = terminalFd;
      GiveTerminalTo(childTerminal, child);
    }
    SetShellChild(child, ownGroup, childTerminal);
  }
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  close(report[1]);
  bool started = false;
  if (child > 0) {
    started = ChildStarted(report[0]);
    WaitForChild(child, childTerminal);
    ClearShellChild();
    if (childTerminal >= 0) GiveTerminalTo(childTerminal, getpgrp());
  }
  close(report[0]);

  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  ResumeHost();
  if (child < 0)
    return forkError == ENOMEM || forkError == EAGAIN
               ? HostProgramEnd::OutOfMemory
               : HostProgramEnd::CannotStart;
  return started ? HostProgramEnd::Ran : HostProgramEnd::CannotStart;
}

#include "console/dos/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/dos/builtin_shell.h"
#include "console/dos/dos_path.h"
#include "console/dos/environment.h"
#include "console/run_error.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"

volatile pid_t ShellChildPid = 0;
volatile sig_atomic_t ShellChildHasGroup = 0;
volatile sig_atomic_t ShellChildHasTerminal = 0;

namespace {
// The terminal whose foreground the host program is given: whichever of
// the standard descriptors is the terminal we are in the foreground of
// (a piped run still has it on standard output); -1 when none.
volatile sig_atomic_t ForegroundFd = -1;
}  // namespace

void GiveTerminalTo(pid_t group) {
  int fd = ForegroundFd;
  if (fd < 0) return;
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(fd, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

namespace {

// In the child between fork and exec, with every signal held: only
// async-signal-safe calls.  The signal dispositions go back to those the
// program started with and the mask is emptied, so that the shell
// program starts as the program itself did; a failed exec sends its
// errno up the close-on-exec pipe.
[[noreturn]] void ExecShellProgram(const char* program, char* const argv[],
                                   int reportPipe, bool takeTerminal) {
  RestoreStartingSignals();
  // Done here as well as in the parent, so that the program never runs
  // before it has its group and the terminal.
  if (setpgid(0, 0) == 0 && takeTerminal) GiveTerminalTo(getpid());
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
// job-control shell does; -1 when we are not in the foreground of any.
int ForegroundTerminal() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (isatty(fd) && tcgetpgrp(fd) == getpgrp()) return fd;
  return -1;
}

// With the terminal's foreground the host program is stopped by Ctrl+Z
// alone; the program then stops too, so that the user's shell sees the
// job stop, and both go on together.
void WaitForChild(pid_t child, bool hasTerminal) {
  int status;
  for (;;) {
    pid_t got = waitpid(child, &status, hasTerminal ? WUNTRACED : 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || !WIFSTOPPED(status)) return;
    GiveTerminalTo(getpgrp());
    raise(SIGTSTP);
    GiveTerminalTo(child);
    kill(-child, SIGCONT);
  }
}

// True when the child reached exec; reading returns 0 bytes once exec
// closed the pipe, or the child's errno when exec failed.
bool ChildStarted(int reportPipe) {
  int error = 0;
  ssize_t got;
  do {
    got = read(reportPipe, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == 0;
}

void RunHostShell(const std::string& program, std::string_view commandLine) {
  if (program.front() != '/' || access(program.c_str(), X_OK) != 0) {
    RaiseError(ErrorNumber::IllegalFunctionCall);
  }
  std::string hostLine = HostNameFromDos(commandLine);
  std::string switchC = "/C";
  char* argv[] = {const_cast<char*>(program.c_str()), switchC.data(),
                  hostLine.data(), nullptr};

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    RaiseError(ErrorNumber::IllegalFunctionCall);

  DrawScreen();
  SuspendHost();
  // Ctrl+C and Ctrl+\ in cooked mode reach the whole foreground group:
  // they are the shell program's to act on, not ours, as with system(3).
  struct sigaction ignore = {}, oldInterrupt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  ForegroundFd = ForegroundTerminal();
  const bool takeTerminal = ForegroundFd >= 0;
  // Held until the child is recorded, so that no handler of ours runs in
  // the child and none in the parent misses the child.
  sigset_t all, previousMask;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previousMask);
  pid_t child = fork();
  int forkError = errno;
  if (child == 0) {
    close(report[0]);
    ExecShellProgram(program.c_str(), argv, report[1], takeTerminal);
  }
  if (child > 0) {
    // The child may have reached exec already, after its own setpgid.
    ShellChildHasGroup = setpgid(child, child) == 0 || getpgid(child) == child;
    ShellChildHasTerminal = takeTerminal && ShellChildHasGroup;
    if (ShellChildHasTerminal) GiveTerminalTo(child);
    ShellChildPid = child;
  }
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  close(report[1]);
  bool started = false;
  if (child > 0) {
    started = ChildStarted(report[0]);
    WaitForChild(child, ShellChildHasTerminal);
    ShellChildPid = 0;
    if (ShellChildHasTerminal) GiveTerminalTo(getpgrp());
    ShellChildHasTerminal = 0;
    ShellChildHasGroup = 0;
  }
  ForegroundFd = -1;
  close(report[0]);

  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  ResumeHost();
  if (child < 0) {
    RaiseError(forkError == ENOMEM || forkError == EAGAIN
                   ? ErrorNumber::OutOfMemory
                   : ErrorNumber::IllegalFunctionCall);
  }
  if (!started) RaiseError(ErrorNumber::IllegalFunctionCall);
}

}  // namespace

void RunShell(std::string_view commandLine, CodeLocation where) {
  CallerScope caller(where);
  if (commandLine.size() > MaxCommandLine)
    RaiseError(ErrorNumber::IllegalFunctionCall);
  std::string comspec = GetEnv("COMSPEC");
  if (comspec.empty()) {
    DrawIfDue();
    RunBuiltinCommand(commandLine);
    return;
  }
  RunHostShell(comspec, commandLine);
}

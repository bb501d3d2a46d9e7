#include "console/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/builtin_shell.h"
#include "console/dos_path.h"
#include "console/environment.h"
#include "console/run_error.h"
#include "console/terminal.h"

volatile pid_t ShellChildPid = 0;
volatile sig_atomic_t ShellChildHasGroup = 0;

void GiveTerminalTo(pid_t group) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(STDIN_FILENO, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

namespace {

constexpr int IllegalFunctionCall = 5;
constexpr int OutOfMemory = 7;

// In the child between fork and exec: only async-signal-safe calls.
// The signal dispositions and mask go back to their defaults so that
// the shell program starts as if from a fresh login; a failed exec
// sends its errno up the close-on-exec pipe.
[[noreturn]] void ExecShellProgram(const char* program, char* const argv[],
                                   int reportPipe, bool ownGroup) {
  // Done here as well as in the parent, so that the program never runs
  // before it has the terminal.
  if (ownGroup && setpgid(0, 0) == 0) GiveTerminalTo(getpid());
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH,
                     SIGCONT, SIGTSTP, SIGCHLD}) {
    sigaction(signal, &standard, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(program, argv);
  int error = errno;
  ssize_t ignored = write(reportPipe, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Whether the program can hand its terminal to a process group of the
// host program's own, as a job-control shell does.
bool CanGiveTerminalAway() {
  return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// With a group of its own the host program is stopped by Ctrl+Z alone;
// the program then stops too, so that the user's shell sees the job
// stop, and both go on together.
void WaitForChild(pid_t child, bool ownGroup) {
  int status;
  for (;;) {
    pid_t got = waitpid(child, &status, ownGroup ? WUNTRACED : 0);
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
    RaiseError(IllegalFunctionCall);
  }
  std::string hostLine = HostNameFromDos(commandLine);
  std::string switchC = "/C";
  char* argv[] = {const_cast<char*>(program.c_str()), switchC.data(),
                  hostLine.data(), nullptr};

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) RaiseError(IllegalFunctionCall);

  DrawScreen();
  SuspendHost();
  // Ctrl+C and Ctrl+\ in cooked mode reach the whole foreground group:
  // they are the shell program's to act on, not ours, as with system(3).
  struct sigaction ignore = {}, oldInterrupt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  const bool ownGroup = CanGiveTerminalAway();
  pid_t child = fork();
  int forkError = errno;
  if (child == 0) {
    close(report[0]);
    ExecShellProgram(program.c_str(), argv, report[1], ownGroup);
  }
  close(report[1]);
  bool started = false;
  if (child > 0) {
    ShellChildHasGroup = ownGroup && setpgid(child, child) == 0;
    if (ShellChildHasGroup) GiveTerminalTo(child);
    ShellChildPid = child;
    started = ChildStarted(report[0]);
    WaitForChild(child, ShellChildHasGroup);
    ShellChildPid = 0;
    if (ShellChildHasGroup) GiveTerminalTo(getpgrp());
    ShellChildHasGroup = 0;
  }
  close(report[0]);

  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  ResumeHost();
  if (child < 0) {
    RaiseError(forkError == ENOMEM || forkError == EAGAIN
                   ? OutOfMemory
                   : IllegalFunctionCall);
  }
  if (!started) RaiseError(IllegalFunctionCall);
}

}  // namespace

void RunShell(std::string_view commandLine, CodeLocation where) {
  CallerScope caller(where);
  if (commandLine.size() > MaxCommandLine) RaiseError(IllegalFunctionCall);
  std::string comspec = GetEnv("COMSPEC");
  if (comspec.empty()) {
    RunBuiltinCommand(commandLine);
    return;
  }
  RunHostShell(comspec, commandLine);
}

#include "console/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/dos/channels.h"
#include "console/retry_interrupted.h"
#include "console/terminal/terminal.h"
#include "console/write_all.h"

namespace {

// Two copies, so that a handler never sees one half-written: the
// terminal layer fills the idle copy, then flips Active.  The bytes are
// held whole however long terminfo's strings are; the copy grows outside
// the handler, which only reads it.
struct RestoreRecord {
  std::string Bytes;
  int OutputFd = -1;
  int TtyFd = -1;
  termios Saved;
};
RestoreRecord Records[2];
volatile sig_atomic_t Active = -1;

volatile sig_atomic_t Ending = 0;
int WakePipe[2] = {-1, -1};
bool Installed = false;

// The signals whose default action ends the process, the real-time
// signals (SIGRTMIN..SIGRTMAX) aside.  SIGPIPE and SIGXFSZ are ignored
// instead, so that their writes fail with an error the program reports.
const int EndingSignals[] = {
    SIGHUP,    SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
    SIGFPE,    SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGXCPU,   SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
const int IgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// Per signal number: the program set its disposition, and it was
// ignored when the program started.
bool Changed[NSIG];
bool IgnoredAtStart[NSIG];

void Wake(char reason) {
  int saved = errno;
  if (WakePipe[1] >= 0) (void)!write(WakePipe[1], &reason, 1);
  errno = saved;
}

// The host program the program waits for (host_program.cc), 0 when
// none, with what a handler needs to end it.
volatile pid_t ShellChild = 0;
volatile sig_atomic_t ShellChildOwnGroup = 0;
volatile sig_atomic_t ShellChildTerminal = -1;

// The host program's whole group, when it has one, so that nothing it
// started outlives the program; the terminal comes back to us first.
void EndShellChild() {
  pid_t child = ShellChild;
  if (child <= 0) return;
  if (ShellChildTerminal >= 0) GiveTerminalTo(ShellChildTerminal, getpgrp());
  if (ShellChildOwnGroup) {
    kill(-child, SIGTERM);
    kill(-child, SIGCONT);
  } else {
    kill(child, SIGTERM);
  }
}

}  // namespace

void EndBySignal(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // only if the default action did not end us
}

namespace {

void OnEndingSignal(int signal) {
  if (!Ending) {
    Ending = 1;
    DiscardOutputFromSignal();
    EndShellChild();
    RestoreTerminalFromSignal();
  }
  EndBySignal(signal);
}

void OnStopSignal(int) {
  int savedErrno = errno;
  RestoreTerminalFromSignal();
  struct sigaction defaultAction {
  }, ours{};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(SIGTSTP, &defaultAction, &ours);
  sigset_t unblock, previous;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, &previous);
  // The process stops here until SIGCONT, unless the kernel discards the
  // stop (an orphaned process group: no job control to continue it).
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Either way the program goes on now: raw mode and the screen come
  // back at the key reader's next look, without waiting for a SIGCONT
  // that may never come.
  Wake('C');
  errno = savedErrno;
}

void OnContinueSignal(int) { Wake('C'); }
void OnResizeSignal(int) { Wake('W'); }

// Sets the disposition, leaving alone a signal that was ignored when the
// program started (nohup, a background job): the user meant it.
// Called with every signal blocked: an ignored one is set back before it
// could be delivered, and one that came meanwhile is then discarded.
void Handle(int signal, void (*handler)(int), int flags) {
  if (signal <= 0 || signal >= NSIG || IgnoredAtStart[signal]) return;
  struct sigaction action {
  }, previous{};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  if (sigaction(signal, &action, &previous) != 0) return;
  if (!Changed[signal] && previous.sa_handler == SIG_IGN) {
    IgnoredAtStart[signal] = true;
    sigaction(signal, &previous, nullptr);
    return;
  }
  Changed[signal] = true;
}

}  // namespace

void InstallSignalHandlers() {
  if (Installed) return;
  Installed = true;
  if (pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    WakePipe[0] = WakePipe[1] = -1;
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int signal : EndingSignals) Handle(signal, OnEndingSignal, 0);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    Handle(signal, OnEndingSignal, 0);
  for (int signal : IgnoredSignals) Handle(signal, SIG_IGN, 0);
  Handle(SIGTSTP, OnStopSignal, SA_RESTART);
  Handle(SIGCONT, OnContinueSignal, SA_RESTART);
  Handle(SIGWINCH, OnResizeSignal, SA_RESTART);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // With SIGCHLD ignored the kernel reaps children itself, and waiting
  // for the shell program would return before it ends.  Its default
  // action ignores it too.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGCHLD, &standard, nullptr);
}

void SetShellChild(pid_t child, bool ownGroup, int terminalFd) {
  ShellChildOwnGroup = ownGroup;
  ShellChildTerminal = terminalFd;
  ShellChild = child;
}

void ClearShellChild() {
  ShellChild = 0;
  ShellChildTerminal = -1;
  ShellChildOwnGroup = 0;
}

pid_t CurrentShellChild() { return ShellChild; }

void GiveTerminalTo(int terminalFd, pid_t group) {
  if (terminalFd < 0) return;
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(terminalFd, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void RestoreStartingSignals() {
  struct sigaction start {};
  sigemptyset(&start.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!Changed[signal]) continue;
    start.sa_handler = IgnoredAtStart[signal] ? SIG_IGN : SIG_DFL;
    sigaction(signal, &start, nullptr);
  }
}

void SetSignalRestore(int outputFd, std::string_view restoreBytes, int ttyFd,
                      const termios* saved) {
  int next = Active == 0 ? 1 : 0;
  RestoreRecord& record = Records[next];
  record.Bytes.assign(restoreBytes);
  record.OutputFd = outputFd;
  record.TtyFd = saved ? ttyFd : -1;
  if (saved) record.Saved = *saved;
  Active = next;
}

void ClearSignalRestore() { Active = -1; }

void RestoreTerminalFromSignal() {
  int active = Active;
  if (active < 0) return;
  const RestoreRecord& record = Records[active];
  if (record.OutputFd >= 0) WriteAll(record.OutputFd, record.Bytes);
  if (record.TtyFd >= 0)
    RetryInterrupted(
        [&] { return tcsetattr(record.TtyFd, TCSANOW, &record.Saved); });
}

int SignalWakeFd() { return WakePipe[0]; }

PendingSignals TakePendingSignals() {
  PendingSignals pending;
  if (WakePipe[0] < 0) return pending;
  char reasons[64] = {};
  ssize_t n;
  while ((n = RetryInterrupted([&] {
            return read(WakePipe[0], reasons, sizeof reasons);
          })) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (reasons[i] == 'C') pending.Continued = true;
      if (reasons[i] == 'W') pending.Resized = true;
    }
  }
  return pending;
}

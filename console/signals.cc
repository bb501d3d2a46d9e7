/*
 * Gives the terminal back when a signal ends, crashes or stops the program, and turns continue and
 * resize signals into bytes on a pipe. The terminal layer publishes what to restore through
 * SetSignalRestore, and the handlers read the record that Active selects. Ending lets the cleanup
 * run once. The pipe is drained by TakePendingSignals in ordinary code, where work that a handler
 * may not do is allowed.
 */
#include "console/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/channels.h"
#include "console/shell.h"
#include "console/terminal.h"

namespace {

// A fixed size, since a handler may not allocate; SetSignalRestore cuts longer strings to it.
constexpr size_t MaxRestoreBytes = 512;

// Two copies, so that a handler never sees one half-written: the
// terminal layer fills the idle copy, then flips Active.
struct RestoreRecord {
  char Bytes[MaxRestoreBytes];
  size_t Length = 0;
  int OutputFd = -1;
  int TtyFd = -1;
  termios Saved;
};
RestoreRecord Records[2];
// Index of the record in force, or -1 when there is nothing to restore.
volatile sig_atomic_t Active = -1;

volatile sig_atomic_t Ending = 0;
// Read end, then write end. Both are -1 when no pipe could be made; Wake then does nothing and no
// signal is ever reported as pending.
int WakePipe[2] = {-1, -1};
bool Installed = false;

const int EndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
const int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

// Continues after short writes and interruptions, and gives up on any other failure, as a handler
// has nobody to report it to.
void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void Wake(char reason) {
  // The interrupted code may be about to read errno, so the handler must leave it unchanged.
  int saved = errno;
  if (WakePipe[1] >= 0) (void)!write(WakePipe[1], &reason, 1);
  errno = saved;
}

// The host program's whole group, when it has one, so that nothing it
// started outlives the program; the terminal comes back to us first.
void EndShellChild() {
  pid_t child = ShellChildPid;
  // A pid of 0 must not reach kill, which would signal the program's own group.
  if (child <= 0) return;
  if (ShellChildHasGroup) {
    GiveTerminalTo(getpgrp());
    kill(-child, SIGTERM);
    // A stopped group acts on the SIGTERM only once it is continued.
    kill(-child, SIGCONT);
  } else {
    kill(child, SIGTERM);
  }
}

void OnEndingSignal(int signal) {
  if (!Ending) {
    Ending = 1;
    DiscardOutputFromSignal();
    // Comes before the restoring, because it takes the terminal back from the child's group.
    EndShellChild();
    RestoreTerminalFromSignal();
  }
  // _exit runs no exit handlers and flushes no stdio buffers, neither of which is allowed here.
  // SIGTERM, number 15, gives status 143.
  _exit(128 + signal);
}

// Installed with SA_RESETHAND | SA_NODEFER: the raise below meets the
// default action at once.
void OnCrashSignal(int signal) {
  if (!Ending) {
    Ending = 1;
    DiscardOutputFromSignal();
    RestoreTerminalFromSignal();
  }
  raise(signal);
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
  // SIGTSTP is blocked during its own handler; without unblocking it the raise would stay pending
  // and the program would not stop at this point.
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, &previous);
  raise(SIGTSTP);  // the process stops here until SIGCONT
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  errno = savedErrno;
}

void OnContinueSignal(int) { Wake('C'); }
void OnResizeSignal(int) { Wake('W'); }

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  if (Installed) return;
  Installed = true;
  if (pipe(WakePipe) == 0) {
    for (int fd : WakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    WakePipe[0] = WakePipe[1] = -1;
  }
  for (int signal : EndingSignals) Handle(signal, OnEndingSignal, 0);
  for (int signal : CrashSignals)
    Handle(signal, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
  Handle(SIGTSTP, OnStopSignal, SA_RESTART);
  Handle(SIGCONT, OnContinueSignal, SA_RESTART);
  Handle(SIGWINCH, OnResizeSignal, SA_RESTART);
}

void SetSignalRestore(int outputFd, std::string_view restoreBytes, int ttyFd,
                      const termios* saved) {
  // With Active at 0 the new data goes into record 1, otherwise into record 0, so the record in
  // force is never touched.
  int next = Active == 0 ? 1 : 0;
  RestoreRecord& record = Records[next];
  record.Length = std::min(restoreBytes.size(), MaxRestoreBytes);
  std::memcpy(record.Bytes, restoreBytes.data(), record.Length);
  record.OutputFd = outputFd;
  // Without saved settings the descriptor becomes -1, which makes the restore skip tcsetattr.
  record.TtyFd = saved ? ttyFd : -1;
  if (saved) record.Saved = *saved;
  Active = next;
}

void ClearSignalRestore() { Active = -1; }

void RestoreTerminalFromSignal() {
  int active = Active;
  if (active < 0) return;
  const RestoreRecord& record = Records[active];
  if (record.OutputFd >= 0)
    WriteAll(record.OutputFd, record.Bytes, record.Length);
  if (record.TtyFd >= 0) tcsetattr(record.TtyFd, TCSANOW, &record.Saved);
}

int SignalWakeFd() { return WakePipe[0]; }

PendingSignals TakePendingSignals() {
  PendingSignals pending;
  if (WakePipe[0] < 0) return pending;
  char reasons[64];
  ssize_t n;
  // The read end does not block, so the loop ends when the pipe is empty. Repeated signals of one
  // kind merge into one flag.
  while ((n = read(WakePipe[0], reasons, sizeof reasons)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (reasons[i] == 'C') pending.Continued = true;
      if (reasons[i] == 'W') pending.Resized = true;
    }
  }
  return pending;
}

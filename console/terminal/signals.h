// Signal handling for the terminal host.
//
// Every signal whose default action ends the process (SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, SIGUSR1, SIGALRM, the crash signals, the real-time
// signals, ...) discards unfinished output files, ends the shell's child
// and its group, gives the terminal back, and then ends the process by
// that same signal with its default action, so that the parent sees
// 128 + the signal and the core-dumping ones still dump; a shell stops
// its command list after SIGINT.  SIGPIPE and
// SIGXFSZ are ignored: a write to a reader that has gone fails with
// EPIPE and one past the file-size limit with EFBIG, and both reach the
// program as failed writes.  A signal that was ignored when the program
// started (SIGHUP under nohup, SIGINT in a background job) stays ignored.
//
// SIGTSTP from outside gives the terminal back before the program stops.
// SIGCONT and SIGWINCH only wake the key reader through a pipe
// (SignalWakeFd in terminal.h); the work is done outside the handler.
// A stop that the kernel discards (a process group without job control)
// wakes the key reader in the same way, so that raw mode and the screen
// come back at once.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string_view>

// Ends the process by the signal's default action, which it unblocks:
// the parent sees the signal, and a core-dumping one dumps.  Also for
// Ctrl+C read as a key, once its report is done.  Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

// Installs the handlers and creates the wake-up pipe.  Idempotent.
void InstallSignalHandlers();

// The host program that the program is waiting for, told by whoever
// started it: a signal that ends the program ends it too, its whole
// process group when it has one of its own, after the foreground of
// terminalFd (-1: none was given) comes back to the program.
// Async-signal-safe, like ClearShellChild.
void SetShellChild(pid_t child, bool ownGroup, int terminalFd);
void ClearShellChild();
// The host program set, 0 when none.
pid_t CurrentShellChild();

// Makes the process group the foreground group of the terminal, as a
// background process may (SIGTTOU held).  Async-signal-safe.
void GiveTerminalTo(int terminalFd, pid_t group);

// In a child between fork and exec: every disposition the program
// changed goes back to what it was when the program started.
// Async-signal-safe.
void RestoreStartingSignals();

// What a handler does to give the terminal back: write restoreBytes to
// outputFd, then set the saved termios on ttyFd (-1: none).  Kept up to
// date by the terminal layer; the handler uses it without allocating.
void SetSignalRestore(int outputFd, std::string_view restoreBytes, int ttyFd,
                      const termios* saved);
void ClearSignalRestore();

// The same restoring, callable outside a handler.
void RestoreTerminalFromSignal();

// The wake-up reasons delivered since the last call.
struct PendingSignals {
  bool Continued = false;  // SIGCONT, or a stop that did not happen
  bool Resized = false;    // SIGWINCH
};
PendingSignals TakePendingSignals();

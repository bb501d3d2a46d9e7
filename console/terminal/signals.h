// Signal handling for the terminal host.
//
// A signal that ends the process must still leave no output file cut
// short, no child running and the terminal as it was found: the handler
// does that, then ends the process by the same signal, so that the
// parent sees what ended it.  SIGPIPE and SIGXFSZ are ignored so that
// they reach the program as failed writes.  A signal ignored at start
// stays ignored.  SIGTSTP gives the terminal back before stopping;
// SIGCONT and SIGWINCH only wake the key reader (SignalWakeFd), since
// the work is not safe inside a handler.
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

// Readable when a signal (SIGWINCH, SIGCONT, ...) needs handling: the
// key reader polls it beside standard input and then calls
// HandlePendingSignals (terminal.h).  -1 before InstallSignalHandlers.
int SignalWakeFd();

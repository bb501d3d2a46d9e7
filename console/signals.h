// Signal handling for the terminal host.
//
// Signals that end the program discard unfinished output files, end the
// shell's child, give the terminal back and exit with 128 + the signal.
// Crash signals give the terminal back and are raised again with their
// default action.  SIGTSTP from outside gives the terminal back before
// the program stops.  SIGCONT and SIGWINCH only wake the key reader
// through a pipe (SignalWakeFd in terminal.h); the work is done outside
// the handler.
#pragma once

#include <termios.h>

#include <string_view>

// Installs the handlers and creates the wake-up pipe.  Idempotent.
void InstallSignalHandlers();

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
  bool Continued = false;  // SIGCONT: back from a stop
  bool Resized = false;    // SIGWINCH
};
PendingSignals TakePendingSignals();

// console/terminal/: the Linux terminal host: draws the model, reads keys.
//
// The host terminal: raw mode, terminfo, drawing the screen model, the
// bell, and giving the terminal back on every way out.
//
// Without StartHost (unit tests) every function here does nothing, so
// the same stage code runs on the bare screen model.
#pragma once

#include <string>

#include "console/host.h"

// Sets the terminal up when standard output is one (raw mode, keypad
// mode, signal handlers) and attaches standard input as the key source.
// When only standard input is a terminal, the screen is drawn on the
// controlling terminal (/dev/tty) if that is the one, as on any run, and
// standard output still receives the last screen as text (StopHost).
// Returns 0, or prints a one-line message and returns 1 when the
// terminal cannot be used (TERM unset or without cursor addressing).
int StartHost();

// Gives the terminal back as it was found: cooked mode, cursor visible,
// colours reset, keypad mode off, the cursor below the last row drawn.
// Without a terminal on standard output, writes the last screen there as
// plain text.  The last screen also ends the frame log (frame_log.h).  Safe to
// call more than once.  Returns 0, or the errno of the
// failed write of that text (a full disk, a device error).
int StopHost();

// The terminal host as the PC model sees it (host.h); StartHost installs
// it and StopHost takes it out again.  Tests of this layer install it
// themselves to drive the real input and drawing without a terminal.
const ConsoleHost& TerminalHost();

// Brings the terminal up to date with the model: the cells and the
// cursor that changed, then the bells and tones requested since, in one
// write.  The requests are taken even when nothing is started.
void DrawScreen();

// The paced forms of DrawScreen behind ConsoleHost: DrawIfDue draws once
// changes have waited a frame interval (frame_pacing.h);
// DrawBeforeBlocking draws whatever is not shown yet; AboutToWaitForKey
// records the frame log's frame (frame_log.h), which then counts as
// drawn; DoneWaiting lets the next frame interval count from now.
void DrawIfDue();
void DrawBeforeBlocking();
void AboutToWaitForKey();
void DoneWaiting();

// Benchmarks measure DrawIfDue against a program without it: off, it
// returns at once.
void SetFramePacing(bool on);

// While a child program runs: cooked mode with the cursor shown; then
// raw mode again and a full repaint.
void SuspendHost();
void ResumeHost();

// Whether standard input or output is not the console (a file or pipe).
bool InputRedirected();
bool OutputRedirected();

// For the key diagnostic and the key reader: raw mode on standard
// input's terminal (ISIG off, so Ctrl+C arrives as code 3) and keypad
// transmit mode, without drawing anything; LeaveRawMode restores it.
// False when standard input is not a terminal.
bool EnterRawMode();
void LeaveRawMode();

// Loads terminfo for TERM (setupterm) so that tigetstr() answers; false
// when TERM is unset or unknown.
bool LoadTerminfo();

// Readable when a signal (SIGWINCH, SIGCONT, ...) needs handling: the
// key reader polls it beside standard input and then calls
// HandlePendingSignals, which repaints or re-enters raw mode as needed.
// -1 when no host is started.
int SignalWakeFd();
void HandlePendingSignals();

// Writes a line to standard error (error reports when output is not a
// terminal).
void HostErrorLine(const std::string& cp437Text);

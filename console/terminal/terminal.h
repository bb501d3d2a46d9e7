// console/terminal/: the Linux terminal host: draws the model, reads keys.
//
// The host terminal: raw mode, terminfo, drawing the screen model, the
// bell, and giving the terminal back on every way out.
//
// Without StartTerminal (unit tests) every function here does nothing, so
// the same stage code runs on the bare screen model.
#pragma once

#include <string>

#include "console/terminal/background_query.h"

// Sets the terminal up when standard output is one (raw mode, keypad
// mode, signal handlers) and asks it its default background.  When only
// standard input is a terminal, the screen is drawn on the controlling
// terminal (/dev/tty) if that is the one, as on any run, and standard
// output still receives the last screen as text (StopTerminal).  Fills
// answers with what the terminal sent meanwhile.  Returns 0, or prints a
// one-line message and returns 1 when the terminal cannot be used (TERM
// unset or without cursor addressing).  StartHost (terminal_host.h)
// calls it.
int StartTerminal(BackgroundAnswers& answers);

// Whether StartTerminal has set the terminal up and StopTerminal not
// yet given it back.
bool TerminalStarted();

// Gives the terminal back as it was found: cooked mode, cursor visible,
// colours reset, keypad mode off, the cursor below the last row drawn.
// Without a terminal on standard output, writes the last screen there as
// plain text.  The last screen also ends the frame log (frame_log.h).
// Returns 0, or the errno of the failed write of that text (a full disk,
// a device error).
int StopTerminal();

// Brings the terminal up to date with the model: the cells and the
// cursor that changed, then the bells and tones requested since, in one
// write.  The requests are taken even when nothing is started.
void DrawScreen();

// The paced forms of DrawScreen behind ConsoleHost: DrawFrameIfDue draws
// once changes have waited a frame interval (frame_pacing.h);
// DrawUnshown draws whatever is not shown yet; FrameBeforeKeyWait
// records the frame log's frame (frame_log.h), which then counts as
// drawn; PaceFromWaitEnd lets the next frame interval count from now.
void DrawFrameIfDue();
void DrawUnshown();
void FrameBeforeKeyWait();
void PaceFromWaitEnd();

// Benchmarks measure DrawFrameIfDue against a program without it: off, it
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

// When the signal wake-up (signals.h, SignalWakeFd) is readable: the key
// reader calls this, which repaints or re-enters raw mode as needed.
void HandlePendingSignals();

// Writes a line to standard error (error reports when output is not a
// terminal).
void HostErrorLine(const std::string& cp437Text);

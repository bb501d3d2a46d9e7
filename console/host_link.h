// What the PC model and the DOS services ask of the host that shows them.
//
// The model (console/pc/) and the DOS services (console/dos/) are
// memory and files only and include nothing of the terminal host.  The
// few things that only a host can do are declared here and carried out
// by the terminal host (console/terminal/), which reads the model when
// it draws.  Without a started host (unit tests) each of them does
// nothing, and no key ever comes from the host.
#pragma once

#include <string>
#include <vector>

// Keys.  Moves keys from the host into the keyboard buffer: every key
// the terminal has sent (the buffer's bound drops what does not fit, see
// keyboard.h), or, from a pipe, the next bytes once the buffer has run
// empty, so that a pipe that never ends costs no memory.  With wait,
// first draws the screen and then blocks in poll() until at least one
// key has come.  Returns false when no key can come any more: no host
// input attached (tests), or piped input used up.
bool FetchHostKeys(bool wait);

// Moves the keys a terminal has already sent into the buffer, without
// waiting; a pipe is not read (what it holds was not typed ahead).
void FetchTypedAhead();

// Showing the model.  DrawScreen brings the terminal up to date with
// the model: the cells and the cursor that changed, then the bells and
// tones requested since (tone.h), in one write.
void DrawScreen();

// For long work: draws when the model has held changes the terminal has
// not shown for a frame interval (frame_pacing.h).  Costs a comparison
// when nothing changed and a vDSO clock read otherwise; called before
// anything that may block and at a bounded rate inside long loops.
void DrawIfDue();

// The program is about to make a call that may block for long (the
// shell, a folder listing on a slow network drive): changes not yet
// shown are drawn now, whatever the frame interval says, so that the
// screen tells what the program waits for.  At most one frame a call,
// none when the terminal is up to date.
void DrawBeforeBlocking();

// The program is about to wait for a key: records the frame log's frame
// (frame_log.h), which then counts as drawn; without the log, keys
// typed ahead skip the wait's frame, and DrawIfDue keeps a long run of
// them from freezing the screen.
void AboutToWaitForKey();

// The program has waited (for a key, for a tone): a screen that was up
// to date when the wait began still is, and the next frame interval
// counts from now.
void DoneWaiting();

// A host program on the terminal (COMSPEC): it runs in its own process
// group, given the terminal's foreground when the program has it, in
// the terminal's normal mode with the cursor shown and the signal
// dispositions the program started with; Ctrl+C and Ctrl+\ are its
// business meanwhile.  Afterwards raw mode, keypad mode, the normal
// screen and the model's picture come back.  A signal that ends the
// program meanwhile ends the host program's whole group first.
enum class HostProgramEnd { Ran, CannotStart, OutOfMemory };
HostProgramEnd RunHostProgram(const std::string& program,
                              const std::vector<std::string>& arguments);

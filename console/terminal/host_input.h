// Keys from the host: the terminal or a pipe on standard input, decoded
// into key texts (key_decoder.h) and moved into the keyboard buffer.
#pragma once

#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"

// Attaches standard input as the key source (called by StartHost).  A
// terminal's keys are told from a lone Esc by the escape delay (50 ms,
// or ESCDELAY in milliseconds); a pipe's by the bytes alone.
void AttachHostInput(int fd, bool isTerminal);
void DetachHostInput();

// Moves keys into the keyboard buffer: every key the terminal has sent
// (the buffer's bound drops what does not fit), or, from a pipe, the
// next bytes once the buffer has run empty, so that a pipe that never
// ends costs no memory.  With wait, draws first and blocks in poll()
// until a key has come.  False when no key can come any more: nothing
// attached, or piped input used up.
bool FetchHostKeys(bool wait);

// The keys a terminal has already sent, without waiting; a pipe is not
// read.
void FetchTypedAhead();

// While a stage works (host.h, BreakTyped): the keys the terminal has
// sent, Ctrl+C set apart; true when it came.  Unless now, at most every
// few milliseconds.
bool BreakTypedWhileWorking(bool now);

// The host's DrawIfDue for long work: draws when due, and raises *Break*
// when Ctrl+C was typed meanwhile.
void DrawWhileWorking();

// The host's AwaitWork (host.h): waits for fd, drawing and taking keys
// meanwhile; false once Ctrl+C is typed.
bool AwaitWork(int fd);

// Bytes the terminal sent before the input was attached (while the host
// asked the terminal something): keys as if they had just been read.
void TakeEarlyInput(std::string_view bytes);

// Blocks until the input has delivered at least one decoded key and
// returns the keys with the bytes that made them, unknown sequences
// included (their Key is empty).  Empty when no key can come any more.
// For the key diagnostic, which shows what the keyboard buffer hides.
std::vector<DecodedKey> WaitDecodedKeys();

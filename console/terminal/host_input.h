// Keys from the host: the terminal or a pipe on standard input, decoded
// into key texts (key_decoder.h) and moved into the keyboard buffer.
#pragma once

#include <vector>

#include "console/terminal/key_decoder.h"

// Moves keys from the host into the keyboard buffer: every key the
// terminal has sent (the buffer's bound drops what does not fit, see
// keyboard.h), or, from a pipe, the next bytes once the buffer has run
// empty, so that a pipe that never ends costs no memory.  With wait,
// first draws the screen and then blocks in poll() until at least one
// key has come.  Returns false when no key can come any more: no host
// input attached (tests), or piped input used up.
bool FetchHostKeys(bool wait);

// Moves the keys a terminal has already sent into the buffer, without
// waiting; a pipe is not read (what it holds was not typed ahead).
void FetchTypedAhead();

// Attaches standard input as the key source (called by StartHost).  A
// terminal's keys are told from a lone Esc by the escape delay (50 ms,
// or ESCDELAY in milliseconds); a pipe's by the bytes alone.
void AttachHostInput(int fd, bool isTerminal);
void DetachHostInput();

// Blocks until the input has delivered at least one decoded key and
// returns the keys with the bytes that made them, unknown sequences
// included (their Key is empty).  Empty when no key can come any more.
// For the key diagnostic, which shows what the keyboard buffer hides.
std::vector<DecodedKey> WaitDecodedKeys();

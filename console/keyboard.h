// The keyboard buffer of the PC model.
//
// A key text is empty (no key), one character for an ordinary key, or
// the character 0 followed by the PC scan code for an extended key.
// Keys come from the host terminal (host_input.h) or, in tests, from
// QueueKey; they are delivered in the order typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_error.h"

// The next key, or the empty text at once when none is waiting.
std::string PollKey();

// Blocks until a key arrives and returns it.  The wait draws the screen
// first and sleeps in the operating system, never in a loop.  When no
// more keys can come (tests with an empty queue, piped input used up)
// it raises run-time error 62 "Input past end of file".
std::string WaitKey(CodeLocation where = CodeLocation::current());

// Drops every key typed ahead.
void FlushKeys();

// Appends a key text to the buffer (host input and tests).
void QueueKey(std::string key);

// Number of keys waiting in the buffer.
size_t KeysWaiting();

// How many keys the program has taken from the buffer so far.
uint64_t KeysDelivered();

// Forgets every waiting key (test set-up).
void ResetKeyboard();

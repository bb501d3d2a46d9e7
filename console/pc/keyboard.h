// The keyboard buffer of the PC model.
//
// A key text is empty (no key), one character for an ordinary key, or
// the character 0 followed by the PC scan code for an extended key.
// Keys come from the host terminal or a pipe (host_input.h) or, in
// tests, from QueueKey; they are delivered in the order typed.
//
// Keys typed at the terminal go through a buffer of KeyBufferSize keys,
// as on the PC, whose BIOS buffer held 15: a key that arrives while it
// is full is dropped, without a tone.  Typing ahead therefore never
// costs more than the handling of 15 keys, however long a key is held
// down.  A paste that the terminal marks as one (bracketed paste) may
// fill the buffer up to PasteLimit keys, enough for a whole list of
// names (500 lines of 8 characters and Enter are 4,500 keys); what
// comes of a longer paste while the buffer holds that many is dropped.
// Keys from a pipe are never dropped: the pipe is read only when the
// buffer has run empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_error.h"

constexpr size_t KeyBufferSize = 15;
constexpr size_t PasteLimit = 8192;

// The next key, or the empty text at once when none is waiting.
std::string PollKey();

// Blocks until a key arrives and returns it.  The wait draws the screen
// first and sleeps in the operating system, never in a loop.  When no
// more keys can come (tests with an empty queue, piped input used up)
// it raises run-time error 62 "Input past end of file".
std::string WaitKey(CodeLocation where = CodeLocation::current());

// Drops every key typed ahead.
void FlushKeys();

// Appends a key text to the buffer, without a bound (pipes and tests).
void QueueKey(std::string key);

// Offers a key that came from the terminal: kept while the buffer holds
// fewer than KeyBufferSize keys (PasteLimit for a pasted key), dropped
// otherwise.  True when kept.
bool OfferTerminalKey(std::string key, bool pasted);

// Whether the key taken from the buffer last came from a paste.
bool LastKeyPasted();

// Number of keys waiting in the buffer.
size_t KeysWaiting();

// How many keys the program has taken from the buffer so far.
uint64_t KeysDelivered();

// Forgets every waiting key (test set-up).
void ResetKeyboard();

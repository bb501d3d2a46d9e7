// The keyboard buffer of the PC model.
//
// A key text is empty (no key), one character for an ordinary key, or
// the character 0 followed by the PC scan code for an extended key.
// Keys come from the host terminal or a pipe (host_input.h) or, in
// tests, from QueueKey; they are delivered in the order typed.
//
// Every key the terminal sends is kept, typed or pasted, up to
// KeyBufferLimit keys waiting at once: more than anyone types ahead,
// and enough for a paste of a whole list of names (500 lines of 8
// characters and Enter are 4,500 keys).  Only a flood fills it; a key
// that arrives while it is full is dropped with the bell, as the PC's
// full buffer beeped (the host rings it, at most once a tick).  A key
// held down where the program refuses it is still worked off at once
// when it is released, because a refusal's tone is left out while
// typed keys wait (tone.h).  Keys from a pipe are never dropped: the
// pipe is read only when the buffer has run empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_error.h"

constexpr size_t KeyBufferLimit = 8192;

// The next key, or the empty text at once when none is waiting.
std::string PollKey();

// Blocks until a key arrives and returns it.  The wait draws the screen
// first and sleeps in the operating system, never in a loop.  When no
// more keys can come (tests with an empty queue, piped input used up)
// it raises run-time error 62 "Input past end of file".
std::string WaitKey(CodeLocation where = CodeLocation::current());

// Drops every key typed ahead.
void FlushKeys();

// Appends a key text (two bytes at the most) to the buffer, without a
// bound (pipes and tests).
void QueueKey(std::string_view key);

// Offers a key that came from the terminal: kept while the buffer holds
// fewer than KeyBufferLimit keys, dropped otherwise.  True when kept.
bool OfferTerminalKey(std::string_view key, bool pasted);

// Whether the key taken from the buffer last came from a paste.
bool LastKeyPasted();

// Number of keys waiting in the buffer.
size_t KeysWaiting();

// Whether a key typed at the terminal waits behind the one being
// handled; looks at what the terminal has sent first.
bool TypedKeyWaiting();

// How many keys the program has taken from the buffer so far.
uint64_t KeysDelivered();

// Forgets every waiting key and the counts (ResetConsole).
void ResetKeyboard();

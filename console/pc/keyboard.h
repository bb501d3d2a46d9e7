// The keyboard buffer of the PC model.
//
// A key text is empty (no key), one character, or 0 and the PC scan code
// of an extended key (key_codes.h).  Typed, pasted, piped and queued keys
// all pass through this one buffer, so that they reach the program in the
// order they came.  The host hands over what came (host.h) and keeps
// none of it; here keys from the terminal are bounded by KeyBufferLimit
// (key_codes.h), so that a flood cannot grow memory without end, and
// dropped with the bell past it; keys from a pipe or a test are not,
// since the pipe is read only when the buffer has run empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/pc/key_codes.h"
#include "console/run_error.h"

// The next key, or the empty text at once when none is waiting.
std::string PollKey();

// Blocks until a key arrives and returns it.  The wait draws the screen
// first and sleeps in the operating system, never in a loop.  When no
// more keys can come (tests with an empty queue, piped input used up)
// it raises run-time error 62 "Input past end of file".
std::string WaitKey(CodeLocation where = CodeLocation::current());

// At the end of work that asked for no key (a search, a file written):
// takes in what the user typed meanwhile, which stays typed ahead, and
// raises *Break* when Ctrl+C was among it, so that none typed while the
// stage worked is lost to the next question.  Long work looks on the
// way too (DrawWhileWorking).
void BreakIfTyped(CodeLocation where = CodeLocation::current());

// For long work: draws when changes have waited a frame interval
// (ConsoleHost::DrawIfDue), so that progress shows at a bounded rate,
// and takes in what was typed meanwhile; Ctrl+C raises *Break*.  Cheap
// enough for every record of long work.
void DrawWhileWorking(CodeLocation where = CodeLocation::current());

// While work that may block for long runs in another thread: waits until
// fd is readable (the work has ended), drawing when a frame is due and
// taking in what the user types.  False as soon as Ctrl+C is typed.
bool AwaitWorkOrBreak(int fd);

// Moves the keys that have come from the host into the buffer
// (ConsoleHost::FetchKeys), with wait blocking until one has.  False
// when no key can come any more.
bool TakeKeysFromHost(bool wait);

// Takes a Ctrl+C typed at the terminal out of the buffer, where keys
// taken in before the work began wait; true when there was one.
bool TakeTypedBreak();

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

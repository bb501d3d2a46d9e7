// Keys from the host: the terminal or a pipe on standard input, decoded
// into key texts (key_decoder.h) and handed over as they came (host.h's
// HostKeys); the PC model's keyboard takes them, with its bound.
#pragma once

#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/terminal/background_query.h"
#include "console/terminal/key_decoder.h"

// Attaches standard input as the key source (called by StartHost).  A
// terminal's keys are told from a lone Esc by the escape delay (50 ms,
// or ESCDELAY in milliseconds); a pipe's by the bytes alone.
void AttachHostInput(int fd, bool isTerminal);
void DetachHostInput();

// ConsoleHost::FetchKeys: every key the terminal has sent, or, from a
// pipe, the next bytes' keys once the keyboard buffer has run empty, so
// that a pipe that never ends costs no memory.  With wait, draws first
// and blocks in poll() until a key has come.  Ended when no key can come
// any more: nothing attached, the terminal gone or piped input used up.
HostKeys ReadHostKeys(bool wait, bool bufferEmpty);

// ConsoleHost::FetchTypedAhead: the keys a terminal has already sent,
// without waiting; a pipe is not read.
HostKeys ReadTypedAhead();

// ConsoleHost::TypedWhileWorking: the keys the terminal has sent, Ctrl+C
// set apart.  Unless now, looks at most every few milliseconds.
KeysWhileWorking LookWhileWorking(bool now);

// ConsoleHost::AwaitWork: one wait for fd, the input or the next frame
// interval, with the keys taken meanwhile.
KeysWhileWorking WaitOnWork(int fd);

// Bytes the terminal sent before the input was attached (while the host
// asked the terminal something): keys as if they had just been read,
// handed over by the next of the calls above.
void TakeEarlyInput(std::string_view bytes);

// The terminal may still answer the background query: its bytes pass
// through late (background_query.h) until the DA1 answer has come.
void AwaitLateAnswers(const LateAnswers& late);

// Blocks until the input has delivered at least one decoded key and
// returns the keys with the bytes that made them, unknown sequences
// included (their Key is empty).  Empty when no key can come any more.
// For the key diagnostic, which shows what the keyboard buffer hides.
std::vector<DecodedKey> WaitDecodedKeys();

// Keys from the host: the terminal or a pipe on standard input, decoded
// into key texts (key_decoder.h) and moved into the keyboard buffer.
#pragma once

// Moves every key the host has delivered into the keyboard buffer.  With
// wait, first draws the screen and then blocks in poll() until at least
// one key has arrived.  Returns false when no key can come any more: no
// host input attached (tests), or piped input used up.
bool FetchHostKeys(bool wait);

// Attaches standard input as the key source (called by StartHost).
void AttachHostInput(int fd, bool isTerminal);
void DetachHostInput();

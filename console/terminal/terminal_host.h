// The terminal host: the user's terminal (terminal.h) and the keys of
// standard input (host_input.h) behind the PC model's host table
// (host.h).
#pragma once

#include "console/host.h"

// Sets the terminal up (StartTerminal), attaches standard input as the
// key source, with the keys typed while the terminal was asked its
// background, and installs the table below.  Returns 0, or 1 when the
// terminal cannot be used (the message printed).  The terminal is given
// back at exit too.
int StartHost();

// Gives the terminal back (StopTerminal), detaches the input and puts
// the null host back.  Returns StopTerminal's result.  Safe to call
// more than once.
int StopHost();

// The terminal host as the PC model sees it.  Tests of this layer
// install it themselves to drive the real input and drawing without a
// terminal.
const ConsoleHost& TerminalHost();

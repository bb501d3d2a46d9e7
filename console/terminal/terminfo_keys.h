// The key decoder for the host: the terminal's own key strings from
// terminfo, then the common forms, and the locale's codeset.
#pragma once

#include "console/terminal/key_decoder.h"

// Adds the key strings of the loaded terminfo entry (setupterm must have
// run; without it nothing is added).
void AddTerminfoSequences(KeyDecoder& decoder);

// The terminal's erase character (termios VERASE) when it is a control
// byte that can stand for Backspace; 0 otherwise or when fd is no
// terminal.
char TerminalEraseByte(int fd);

// A decoder for standard input: terminfo's strings first, then the
// common ones; UTF-8 when the locale's codeset is; the terminal's erase
// character; timing-free rules when piped.
KeyDecoder MakeHostKeyDecoder(bool piped);

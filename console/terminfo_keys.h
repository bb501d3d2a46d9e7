// The key decoder for the host: the terminal's own key strings from
// terminfo, then the common forms, and the locale's codeset.
#pragma once

#include "console/key_decoder.h"

// Adds the key strings of the loaded terminfo entry (setupterm must have
// run; without it nothing is added) and takes Backspace from kbs.
void AddTerminfoSequences(KeyDecoder& decoder);

// A decoder for standard input: terminfo's strings first, then the
// common ones; UTF-8 when the locale's codeset is; timing-free rules
// when piped.
KeyDecoder MakeHostKeyDecoder(bool piped);

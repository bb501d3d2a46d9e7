// Which DOS side reads the drives: the names it gives host entries and
// the bytes of those names.
//
// RUNPLOT_DOS_NAMES=dosbox (the default): the names DOSBox gives, an
// alias "FLOORP~1.DWG" for every host name that is no 8.3 name, and the
// bytes of a host name are the bytes of the DOS name both ways.
// RUNPLOT_DOS_NAMES=8.3: only host names that are 8.3 DOS names are
// seen, and names are UTF-8 on the host, code page 437 in DOS, as a file
// server speaking code page 437 would give them.
#pragma once

#include <string>

enum class DosNameRules { DosBox, EightThree };

// The rules RUNPLOT_DOS_NAMES asks for; DosBox when it is unset or not
// understood (CheckDosNameRules reports that before a run starts).
DosNameRules ActiveDosNameRules();

// Empty when RUNPLOT_DOS_NAMES is unset or understood, else the message
// for standard error.
std::string CheckDosNameRules();

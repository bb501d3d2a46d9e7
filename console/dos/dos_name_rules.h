// Which DOS side reads the drives (RUNPLOT_DOS_NAMES): the names it
// gives host entries and the bytes of those names.  Every name the
// program shows or writes must be one that side finds, so the rules are
// chosen once per run and asked here by whatever maps names.
#pragma once

#include <string>

enum class DosNameRules { DosBox, EightThree };

// The rules RUNPLOT_DOS_NAMES asks for; DosBox when it is unset or not
// understood (CheckDosNameRules reports that before a run starts).
DosNameRules ActiveDosNameRules();

// Empty when RUNPLOT_DOS_NAMES is unset or understood, else the message
// for standard error, the value made inert for a UTF-8 locale or not.
std::string CheckDosNameRules(bool utf8);

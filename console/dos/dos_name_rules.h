// Which DOS side reads the drives (RUNPLOT_DOS_NAMES): the names it
// gives host entries and the bytes of those names.  Every name the
// program shows or writes must be one that side finds, so the rules are
// chosen once per run and asked here by whatever maps names.
#pragma once

#include <string>
#include <string_view>

enum class DosNameRules { DosBox, EightThree };

// The rules RUNPLOT_DOS_NAMES asks for; DosBox when it is unset or not
// understood (CheckDosNameRules reports that before a run starts).
DosNameRules ActiveDosNameRules();

// Empty when RUNPLOT_DOS_NAMES is unset or understood, else the message
// for standard error, the value made inert for a UTF-8 locale or not.
std::string CheckDosNameRules(bool utf8);

// The characters of a DOS path: the separators, the pattern characters,
// and those no DOS name may hold (control characters and "+,:;<=>[]|).
inline bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }
inline bool IsDosPattern(char c) { return c == '*' || c == '?'; }
inline bool IsForbiddenInDosName(char c) {
  auto code = static_cast<unsigned char>(c);
  if (code < 32) return true;
  switch (code) {
    case '"':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
      return true;
  }
  return false;
}

// DOS form of a host entry name under the 8.3 rules: upper-cased code
// page 437 when it is a valid 8.3 DOS name, else empty (DOS cannot name
// it).
std::string DosNameOfHostEntry(std::string_view hostName);

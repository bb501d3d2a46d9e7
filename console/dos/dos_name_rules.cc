/*
 * Turns an environment variable into one of two sets of naming rules, reading it afresh at each
 * call so that a changed value takes effect at once.
 */
#include "console/dos/dos_name_rules.h"

#include <cstdlib>
#include <cstring>

namespace {

bool ParseRules(const char* value, DosNameRules* rules) {
  if (value == nullptr || std::strcmp(value, "dosbox") == 0) {
    *rules = DosNameRules::DosBox;
    return true;
  }
  if (std::strcmp(value, "8.3") == 0) {
    *rules = DosNameRules::EightThree;
    return true;
  }
  return false;
}

}  // namespace

DosNameRules ActiveDosNameRules() {
  DosNameRules rules = DosNameRules::DosBox;
  // A refused value leaves rules untouched, so the DosBox set above stands.
  ParseRules(std::getenv("RUNPLOT_DOS_NAMES"), &rules);
  return rules;
}

std::string CheckDosNameRules() {
  const char* value = std::getenv("RUNPLOT_DOS_NAMES");
  DosNameRules rules;
  if (ParseRules(value, &rules)) return {};
  return std::string("RUNPLOT_DOS_NAMES=") + value +
         ": not understood; use \"dosbox\" or \"8.3\"";
}

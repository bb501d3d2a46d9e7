#include "console/dos/dos_name_rules.h"

#include <cstdlib>
#include <cstring>

#include "console/inert_text.h"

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
  ParseRules(std::getenv("RUNPLOT_DOS_NAMES"), &rules);
  return rules;
}

std::string CheckDosNameRules(bool utf8) {
  const char* value = std::getenv("RUNPLOT_DOS_NAMES");
  DosNameRules rules;
  if (ParseRules(value, &rules)) return {};
  return "RUNPLOT_DOS_NAMES=" + InertText(value, utf8, EchoedTextLimit) +
         ": not understood; use \"dosbox\" or \"8.3\"";
}

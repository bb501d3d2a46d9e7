/*
 * Picks the naming rules from RUNPLOT_DOS_NAMES and turns host names into strict 8.3 names. One
 * parser serves both the lookup and the check, so the values the check reports are those the
 * lookup replaces with the DosBox rules.
 */
#include "console/dos/dos_name_rules.h"

#include <cstdlib>
#include <cstring>

#include "console/dos/host_text.h"
#include "console/dos/text_rules.h"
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
  // The result can be dropped: a value not understood leaves rules at the default set above.
  ParseRules(std::getenv("RUNPLOT_DOS_NAMES"), &rules);
  return rules;
}

std::string CheckDosNameRules(bool utf8) {
  const char* value = std::getenv("RUNPLOT_DOS_NAMES");
  DosNameRules rules;
  if (ParseRules(value, &rules)) return {};
  // Never reached with a null value, since an unset variable parses as DosBox.
  return "RUNPLOT_DOS_NAMES=" + InertText(value, utf8, EchoedTextLimit) +
         ": not understood; use \"dosbox\" or \"8.3\"";
}

std::string DosNameOfHostEntry(std::string_view hostName) {
  std::string dosName;
  if (!Cp437FromHostText(hostName, dosName)) return {};
  size_t dot = dosName.find('.');
  size_t baseLength = dot == std::string::npos ? dosName.size() : dot;
  // Lengths count code page 437 bytes, so a two-byte UTF-8 "ä" counts once; ".dwg" has an empty
  // base and gets no name.
  if (baseLength == 0 || baseLength > 8) return {};
  if (dot != std::string::npos) {
    size_t extensionLength = dosName.size() - dot - 1;
    // A trailing dot, as in "x.", is refused too.
    if (extensionLength == 0 || extensionLength > 3) return {};
    if (dosName.find('.', dot + 1) != std::string::npos) return {};
  }
  for (char c : dosName) {
    if (IsForbiddenInDosName(c) || IsDosPattern(c) || c == ' ' ||
        IsDosSeparator(c))
      return {};
  }
  return UpperCase(dosName);
}

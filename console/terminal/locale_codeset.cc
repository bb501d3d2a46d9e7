#include "console/terminal/locale_codeset.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

bool LocaleIsUtf8() {
  static const bool utf8 = [] {
    const char* previous = setlocale(LC_CTYPE, nullptr);
    std::string keep = previous ? previous : "C";
    setlocale(LC_CTYPE, "");
    std::string codeset = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, keep.c_str());
    return codeset == "UTF-8" || codeset == "utf8";
  }();
  return utf8;
}

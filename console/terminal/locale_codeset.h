// The user's locale's character set, as the terminal layer speaks it:
// UTF-8, plain ASCII (the C locale), or a set of one byte a character
// (ISO-8859-1, KOI8-R, ...), whose bytes the C library's conversion
// (iconv) translates to and from Unicode once per run.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct LocaleCharset {
  bool Utf8 = false;
  // A one-byte set with characters beyond ASCII.  False for UTF-8, for
  // ASCII and for any set the C library cannot convert or that takes
  // more than one byte a character: their bytes are taken as they come.
  bool EightBit = false;
  // The character of each byte 128..255; U+FFFD where the set has none.
  std::array<char32_t, 128> HighCharacters{};
};

// The set called codeset (nl_langinfo's name: "UTF-8", "ISO-8859-1",
// "ANSI_X3.4-1968").
LocaleCharset CharsetNamed(const std::string& codeset);

// The byte of the one-byte set that shows a character, or 0 when the
// set has none.  Only bytes 160..255: 128..159 are control codes to a
// terminal in such a set.
unsigned char ByteForCharacter(const LocaleCharset& charset,
                               char32_t character);

// Code page 437 text in the set: UTF-8 glyphs, an 8-bit set's own bytes
// where it has the glyph, else ASCII stand-ins.  Never a control byte.
std::string Cp437ToLocaleText(std::string_view cp437Text,
                              const LocaleCharset& charset);

// Looks at the locale (LC_ALL, LC_CTYPE, LANG) only to learn its
// codeset, and puts LC_CTYPE back as it found it, so that character
// classes elsewhere stay those of the C locale.  Asked once per run.
const LocaleCharset& UserCharset();
bool LocaleIsUtf8();

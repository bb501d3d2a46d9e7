#include "console/terminal/locale_codeset.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleCharset, TellsUtf8AsciiAndOneByteSetsApart) {
  struct Case {
    const char* Codeset;
    bool Utf8, EightBit;
  } cases[] = {
      {"UTF-8", true, false},
      {"utf8", true, false},
      {"ANSI_X3.4-1968", false, false},  // the C locale
      {"ISO-8859-1", false, true},
      {"ISO-8859-15", false, true},
      {"KOI8-R", false, true},
      {"CP1252", false, true},
      {"EUC-JP", false, false},  // several bytes a character
      // One byte a character, but not ASCII below 128: no terminal set.
      {"IBM037", false, false},
      {"NO-SUCH-SET", false, false},
  };
  for (const Case& c : cases) {
    LocaleCharset charset = CharsetNamed(c.Codeset);
    EXPECT_EQ(charset.Utf8, c.Utf8) << c.Codeset;
    EXPECT_EQ(charset.EightBit, c.EightBit) << c.Codeset;
  }
}

TEST(LocaleCharset, MapsBytesAndGlyphsBothWays) {
  LocaleCharset latin1 = CharsetNamed("ISO-8859-1");
  // The table starts at byte 128, so 0xE9 (233) is entry 105.
  EXPECT_EQ(latin1.HighCharacters[0xE9 - 128], U'\u00E9');
  EXPECT_EQ(ByteForCharacter(latin1, U'\u00E9'), 0xE9);
  EXPECT_EQ(ByteForCharacter(latin1, U'\u00B0'), 0xB0);
  // Zero means the set has no usable byte for the character.
  EXPECT_EQ(ByteForCharacter(latin1, U'\u2550'), 0);  // no box drawing
  EXPECT_EQ(ByteForCharacter(latin1, U'\u0085'), 0);  // a C1 control
  LocaleCharset latin9 = CharsetNamed("ISO-8859-15");
  // Latin-1 has the currency sign at this byte, so this tells the two sets apart.
  EXPECT_EQ(latin9.HighCharacters[0xA4 - 128], U'\u20AC');
  LocaleCharset koi8 = CharsetNamed("KOI8-R");
  EXPECT_EQ(ByteForCharacter(koi8, U'\u2551'), 0xA1);
  // KOI8-R has a box glyph at 128, but a terminal takes 128..159 for
  // control codes.
  EXPECT_EQ(koi8.HighCharacters[0], U'\u2500');
  EXPECT_EQ(ByteForCharacter(koi8, U'\u2500'), 0);
  LocaleCharset ascii = CharsetNamed("ANSI_X3.4-1968");
  EXPECT_EQ(ByteForCharacter(ascii, U'\u00E9'), 0);
}

}  // namespace

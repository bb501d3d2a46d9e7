/*
 * Checks the conversions both by chosen examples and by sweeps over the code range. The examples
 * pin single table entries to their Unicode values and UTF-8 bytes, while the sweeps catch slips
 * anywhere in the tables, such as a glyph entered twice.
 */
#include "console/pc/cp437.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp437, GlyphsOfChosenCodes) {
  struct Case {
    uint8_t Code;
    char32_t Glyph;
    const char* Utf8;
  };
  const Case cases[] = {
      {0x00, U' ', " "},
      {0x01, U'\u263A', "\xE2\x98\xBA"},
      {0x07, U'\u2022', "\xE2\x80\xA2"},
      {0x0A, U'\u25D9', "\xE2\x97\x99"},
      {0x1B, U'\u2190', "\xE2\x86\x90"},
      {0x41, U'A', "A"},
      {0x7F, U'\u2302', "\xE2\x8C\x82"},
      {0x81, U'\u00FC', "\xC3\xBC"},
      {0xB3, U'\u2502', "\xE2\x94\x82"},
      {0xB8, U'\u2555', "\xE2\x95\x95"},
      {0xCD, U'\u2550', "\xE2\x95\x90"},
      {0xD5, U'\u2552', "\xE2\x95\x92"},
      {0xE1, U'\u00DF', "\xC3\x9F"},
      {0xFF, U'\u00A0', "\xC2\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Code));
    EXPECT_EQ(Cp437ToUnicode(c.Code), c.Glyph);
    // Building the text by count keeps code 0 as a real byte; as a C string it would be empty.
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.Code))), c.Utf8);
  }
}

TEST(Cp437, EveryCodeRoundTripsAndNoGlyphIsAControl) {
  std::set<char32_t> seen;
  // Code 0 is left out: its glyph is the blank, which converts back to 32 and would also count as
  // used twice.
  for (int code = 1; code < 256; ++code) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_GE(glyph, 0x20u) << code;
    // 0x7F to 0x9F are DEL and the C1 controls, which a terminal could act on instead of showing.
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << code;
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph used twice: " << code;
    EXPECT_EQ(UnicodeToCp437(glyph), code);
  }
}

TEST(Cp437, UnicodeWithoutACode) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // euro sign
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x1B'), 0x1B);  // ASCII stays itself
  // Beta is in neither glyph table, so this result comes from the look-alikes.
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);
}

TEST(Cp437, AsciiFallbackIsPrintable) {
  for (int code = 0; code < 256; ++code) {
    char c = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
  }
  EXPECT_EQ(Cp437ToAscii(0xB3), '|');
  EXPECT_EQ(Cp437ToAscii(0xCD), '=');
  EXPECT_EQ(Cp437ToAscii(0xD5), '+');
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');
  EXPECT_EQ(Cp437ToAscii(0x1B), '<');
}

TEST(Cp437, LineDrawingLetters) {
  EXPECT_EQ(Cp437ToAcs(0xCD), 'q');
  EXPECT_EQ(Cp437ToAcs(0xB3), 'x');
  // The codes from here to 0xBE are corners that mix single and double lines, one for each corner
  // of a box.
  EXPECT_EQ(Cp437ToAcs(0xD5), 'l');
  EXPECT_EQ(Cp437ToAcs(0xB8), 'k');
  EXPECT_EQ(Cp437ToAcs(0xD4), 'm');
  EXPECT_EQ(Cp437ToAcs(0xBE), 'j');
  EXPECT_EQ(Cp437ToAcs('A'), 0);
}

TEST(Utf8, EncodeDecode) {
  // One character for each encoded length, from one byte to four.
  for (char32_t c : {U'A', U'\u00E9', U'\u2550', U'\U0001F600'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    Utf8Char decoded = DecodeUtf8(bytes);
    EXPECT_EQ(decoded.Code, c);
    EXPECT_EQ(decoded.Length, static_cast<int>(bytes.size()));
    // Every cut-short prefix asks for more.
    for (size_t n = 1; n < bytes.size(); ++n)
      EXPECT_EQ(DecodeUtf8(bytes.substr(0, n)).Length, 0);
  }
}

TEST(Utf8, InvalidBytesTakeOneByte) {
  // In order: a continuation byte without a lead, two overlong forms of '/', a surrogate, a lead
  // byte past 0xF4, and a two-byte lead followed by '('.
  for (std::string bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                          "\xF5\x80\x80\x80", "\xC3("}) {
    Utf8Char decoded = DecodeUtf8(bad);
    EXPECT_EQ(decoded.Code, 0xFFFDu);
    EXPECT_EQ(decoded.Length, 1);
  }
}

/*
 * Converts between code page 437, Unicode and UTF-8, and finds ASCII and line-drawing substitutes
 * for terminals that need them. The same glyph tables serve both directions: Cp437ToUnicode
 * indexes them and UnicodeToCp437 searches them. Cp437ToUtf8 chains Cp437ToUnicode and AppendUtf8
 * for each byte. The tables are constant and no state is kept, so calls may come in any order.
 */
#include "console/pc/cp437.h"

namespace {

// Glyphs of the codes 0..31 and 128..255; 32..127 are ASCII except 127.
constexpr char16_t LowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Kept apart from the tables because 127 lies between plain ASCII and the first entry of
// HighGlyphs.
constexpr char16_t DeleteGlyph = 0x2302;

// Entry i belongs to code 128 + i: code 0xB3 (179) is entry 51, U+2502. UnicodeToCp437 returns the
// first match, so a glyph entered twice would no longer convert back to its second code.
constexpr char16_t HighGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA,
    0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6,
    0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC,
    0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC,
    0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B,
    0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0};

// ASCII stand-ins for 128..255, in table order.
constexpr char HighAscii[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?"
    "?!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return LowGlyphs[code];
  if (code == 127) return DeleteGlyph;
  if (code < 128) return code;
  return HighGlyphs[code - 128];
}

int UnicodeToCp437(char32_t character) {
  // ASCII is settled before the tables are searched. U+001B gives 27 here, and U+2190, the glyph
  // of code 27, gives 27 from the search below.
  if (character < 128) return static_cast<int>(character);
  // Code 0 is left out because its glyph is the blank, and U+0020 has already returned as 32.
  for (int code = 1; code < 32; ++code)
    if (LowGlyphs[code] == character) return code;
  if (character == DeleteGlyph) return 127;
  for (int i = 0; i < 128; ++i)
    if (HighGlyphs[i] == character) return 128 + i;
  // Look-alikes that keyboards and fonts commonly produce.
  switch (character) {
    case 0x03B2:
      return 0xE1;  // Greek beta, drawn like sharp s
    case 0x03BC:
      return 0xE6;  // Greek mu, the micro sign
    case 0x2126:
      return 0xEA;  // ohm sign
    case 0x2205:
      return 0xED;  // empty set, drawn like phi
    case 0x2208:
      return 0xEE;  // element of, drawn like epsilon
  }
  return -1;
}

// The lead byte carries the length mark and the highest bits, and each following byte carries six
// more. U+00E9 takes two bytes: 0xC0 | 3 is 0xC3, and 0x80 | 0x29 is 0xA9. The caller must pass a
// valid code point, since no range is checked here.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

Utf8Char DecodeUtf8(std::string_view bytes) {
  constexpr Utf8Char Invalid{0xFFFD, 1};
  if (bytes.empty()) return {0, 0};
  auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  int length;
  char32_t code;
  // The least value that needs this many bytes; a lower result was written in an overlong form.
  // 0xE0 0x80 0xAF decodes to 0x2F, which is below 0x800, so it is refused.
  char32_t smallest;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and leads above 0xF4 only values past
  // U+10FFFF. They fall through to Invalid, as does a continuation byte in the lead's place.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return Invalid;
  }
  for (int i = 1; i < length; ++i) {
    // Running out of bytes counts as unfinished only while those present are continuation bytes:
    // 0xC3 alone gives length 0, but 0xC3 followed by '(' fails the next check.
    if (static_cast<size_t>(i) >= bytes.size()) return {0, 0};
    auto next = static_cast<uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return Invalid;
    // For 0xE2 0x95 0x90 the code grows from 0x2 to 0x95 and then to 0x2550.
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return Invalid;
  return {code, length};
}

std::string Cp437ToUtf8(std::string_view cp437Text) {
  std::string out;
  // No glyph in the tables lies past U+FFFF, so three bytes for each code is the most the text can
  // need.
  out.reserve(cp437Text.size() * 3);
  // Without the cast to uint8_t, codes from 128 up would be negative where char is signed and miss
  // their table entries.
  for (char c : cp437Text)
    AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

char Cp437ToAscii(uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code == 0) return ' ';
  // 0x82 reads entry 2, 'e'. The array's 129th element is the string's closing zero, which no code
  // reaches.
  if (code >= 128) return HighAscii[code - 128];
  // Arrows, triangles and the bullet have a similar ASCII sign; the other controls and 127 become
  // '?'.
  switch (code) {
    case 0x07:
      return '*';
    case 0x10:
      return '>';
    case 0x11:
      return '<';
    case 0x18:
      return '^';
    case 0x19:
      return 'v';
    case 0x1A:
      return '>';
    case 0x1B:
      return '<';
    case 0x1E:
      return '^';
    case 0x1F:
      return 'v';
  }
  return '?';
}

// The alternate set has only single lines, so several codes share a letter: the single, double and
// mixed top left corners 0xDA, 0xC9, 0xD5 and 0xD6 all give 'l'. A code in no case gives 0.
char Cp437ToAcs(uint8_t code) {
  switch (code) {
    case 0xB0:
    case 0xB1:
      return 'a';  // shades: checkerboard
    case 0xB2:
      return 'h';
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
      return '0';
    case 0xB3:
    case 0xBA:
      return 'x';
    case 0xC4:
    case 0xCD:
      return 'q';
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
      return 'l';
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7:
      return 'k';
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3:
      return 'm';
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD:
      return 'j';
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
      return 't';
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
      return 'u';
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
      return 'v';
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
      return 'w';
    case 0xC5:
    case 0xCE:
    case 0xD8:
    case 0xD7:
      return 'n';
    case 0x04:
      return '`';
    case 0xF8:
      return 'f';
    case 0xF1:
      return 'g';
    case 0xF3:
      return 'y';
    case 0xF2:
      return 'z';
    case 0xE3:
      return '{';
    case 0x9C:
      return '}';
    case 0x07:
    case 0xF9:
    case 0xFA:
      return '~';
    case 0x18:
    case 0x1E:
      return '-';
    case 0x19:
    case 0x1F:
      return '.';
    case 0x1B:
    case 0x11:
      return ',';
    case 0x1A:
    case 0x10:
      return '+';
  }
  return 0;
}

// Code page 437, the PC's character set, and its Unicode glyphs.
//
// Every one of the 256 codes has a glyph, the controls 1..31 and 127
// included (the PC shows them as symbols); code 0 shows as a blank.
// UTF-8 helpers live here too, since the screen and the key decoder both
// convert between the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The glyph of a code; 0 gives U+0020 (a blank cell).
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 code of a character, or -1 when it has none.  ASCII
// (0..127) maps to itself; the glyphs of 1..31 and 127 map to those
// codes too, so text shown by this program converts back.
int UnicodeToCp437(char32_t character);

// The whole text as UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view cp437Text);

// A plain ASCII stand-in for a code, for terminals without UTF-8:
// printable ASCII as itself, letters with accents as the bare letter,
// boxes as + - |, anything else as '?'.  Never a control character.
char Cp437ToAscii(uint8_t code);

// The VT100 alternate character set letter (terminfo acsc names) for
// the box and block codes, or 0 when the code has none.
char Cp437ToAcs(uint8_t code);

void AppendUtf8(std::string& out, char32_t character);

struct Utf8Char {
  char32_t Code;
  // Bytes taken.  0: the bytes end in the middle of a character (wait
  // for more).  An invalid byte gives U+FFFD with length 1.
  int Length;
};
Utf8Char DecodeUtf8(std::string_view bytes);

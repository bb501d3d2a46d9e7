#include "console/terminal/locale_codeset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>

#include "console/pc/cp437.h"

namespace {

bool IsUtf8Name(const std::string& codeset) {
  return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8";
}

// A byte that starts a character of several bytes.
constexpr char32_t LeadByte = 0xFFFFFFFF;

// The character one byte of the set stands for, through iconv into
// UTF-32; U+FFFD when the set has none, LeadByte when more must follow.
char32_t CharacterOfByte(iconv_t toUnicode, unsigned char byte) {
  // All probes share one descriptor, so shift state left by the previous byte must be cleared
  // first.
  iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* inAt = in;
  char* outAt = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  size_t done = iconv(toUnicode, &inAt, &inLeft, &outAt, &outLeft);
  if (done == static_cast<size_t>(-1) && errno == EINVAL) return LeadByte;
  // One UTF-32 character is exactly four bytes; the buffer holds eight so that a byte yielding two
  // characters is noticed and refused.
  if (done == static_cast<size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 4)
    return U'\uFFFD';
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                               out[3] << 24);
}

}  // namespace

LocaleCharset CharsetNamed(const std::string& codeset) {
  LocaleCharset charset;
  charset.HighCharacters.fill(U'\uFFFD');
  if (IsUtf8Name(codeset)) {
    charset.Utf8 = true;
    return charset;
  }
  // Naming the byte order keeps iconv from prepending a byte order mark, which would break the
  // four-byte check.
  iconv_t toUnicode = iconv_open("UTF-32LE", codeset.c_str());
  if (toUnicode == reinterpret_cast<iconv_t>(-1)) return charset;
  bool oneByte = true;
  bool beyondAscii = false;
  for (int byte = 0; byte < 256 && oneByte; ++byte) {
    char32_t character =
        CharacterOfByte(toUnicode, static_cast<unsigned char>(byte));
    // ASCII must be itself, or the set is not one the program can
    // speak byte by byte (a shift state, a multibyte set).
    if (byte < 128) {
      oneByte = character == static_cast<char32_t>(byte);
      continue;
    }
    if (character == LeadByte) {
      oneByte = false;
      continue;
    }
    charset.HighCharacters[byte - 128] = character;
    beyondAscii |= character != U'\uFFFD';
  }
  iconv_close(toUnicode);
  charset.EightBit = oneByte && beyondAscii;
  // The loop may have stopped midway, leaving entries already filled.
  if (!charset.EightBit) charset.HighCharacters.fill(U'\uFFFD');
  return charset;
}

unsigned char ByteForCharacter(const LocaleCharset& charset,
                               char32_t character) {
  // U+FFFD marks gaps in the table, so searching for it would return the first unassigned byte.
  if (!charset.EightBit || character < 0xA0 || character == U'\uFFFD') return 0;
  for (int byte = 0xA0; byte < 256; ++byte)
    if (charset.HighCharacters[byte - 128] == character)
      return static_cast<unsigned char>(byte);
  return 0;
}

std::string Cp437ToLocaleText(std::string_view cp437Text,
                              const LocaleCharset& charset) {
  if (charset.Utf8) return Cp437ToUtf8(cp437Text);
  std::string text;
  for (char c : cp437Text) {
    auto code = static_cast<uint8_t>(c);
    unsigned char own = ByteForCharacter(charset, Cp437ToUnicode(code));
    // In ISO-8859-1, 0x82 goes through U+00E9 to 0xE9; 0xB3 (U+2502) finds no byte and takes the
    // ASCII form.
    text += own ? static_cast<char>(own) : Cp437ToAscii(code);
  }
  return text;
}

// Read once, at the first question: the user's locale does not change
// while the program runs.
const LocaleCharset& UserCharset() {
  static const LocaleCharset charset = [] {
    const char* previous = setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the returned string.
    std::string keep = previous ? previous : "C";
    setlocale(LC_CTYPE, "");
    std::string codeset = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, keep.c_str());
    return CharsetNamed(codeset);
  }();
  return charset;
}

bool LocaleIsUtf8() { return UserCharset().Utf8; }

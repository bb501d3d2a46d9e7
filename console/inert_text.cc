/*
 * Scans left to right, ASCII bytes judged by InertText itself and higher ones, in a UTF-8 locale,
 * by PrintableUtf8Length, whose 0 turns just one byte into ? before the scan goes on at the next.
 */
#include "console/inert_text.h"

#include <cstdint>

namespace {

// The length of the well-formed UTF-8 character at the start of rest
// that is no control character, or 0.
std::size_t PrintableUtf8Length(std::string_view rest) {
  auto lead = static_cast<uint8_t>(rest[0]);
  std::size_t length = lead >= 0xF0   ? 4
                       : lead >= 0xE0 ? 3
                       : lead >= 0xC0 ? 2
                                      : 0;
  // C0 and C1 could only begin overlong two-byte forms, so the overlong test below needs just
  // lengths 3 and 4.
  if (length == 0 || lead > 0xF4 || (lead & 0xFE) == 0xC0) return 0;
  if (rest.size() < length) return 0;
  // Keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives U+00E9.
  uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<uint8_t>(rest[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  bool overlong =
      (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  bool c1 = code >= 0x80 && code <= 0x9F;
  if (overlong || surrogate || c1 || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string InertText(std::string_view text, bool utf8,
                      std::size_t maxCharacters) {
  std::string shown;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (characters == maxCharacters) return shown + "...";
    auto code = static_cast<uint8_t>(text[at]);
    std::size_t length = 1;
    if (code < 32 || code == 127) {
      shown += '?';
    } else if (code < 128) {
      shown += static_cast<char>(code);
    } else if (utf8 && (length = PrintableUtf8Length(text.substr(at))) > 0) {
      shown += text.substr(at, length);
    } else {
      // A failed decode has left length at 0, with which the loop would never advance.
      length = 1;
      shown += '?';
    }
    at += length;
    ++characters;
  }
  return shown;
}

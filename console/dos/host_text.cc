/*
 * Converts text between code page 437 and UTF-8 one character at a time, through the lookups of
 * cp437.h.
 */
#include "console/dos/host_text.h"

#include <cstdint>

#include "console/pc/cp437.h"

std::string HostTextFromCp437(std::string_view cp437) {
  std::string out;
  // Only a lower bound: a byte from 128 up becomes two or three UTF-8 bytes.
  out.reserve(cp437.size());
  for (char ch : cp437) {
    auto code = static_cast<uint8_t>(ch);
    if (code < 128) {
      out += ch;
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

bool Cp437FromHostText(std::string_view hostText, std::string& out) {
  out.clear();
  bool every = true;
  while (!hostText.empty()) {
    Utf8Char decoded = DecodeUtf8(hostText);
    // A character cut off at the end counts as one invalid byte.
    size_t length =
        decoded.Length == 0 ? 1 : static_cast<size_t>(decoded.Length);
    // A genuine U+FFFD in the text is treated like invalid bytes.
    int code = decoded.Length == 0 || decoded.Code == 0xFFFD
                   ? -1
                   : UnicodeToCp437(decoded.Code);
    if (code < 0) every = false;
    out += code < 0 ? '?' : static_cast<char>(code);
    // At least one byte goes each time, so a cut-off tail cannot stall the loop.
    hostText.remove_prefix(length);
  }
  return every;
}

// Feeds arbitrary bytes to the key decoder in arbitrary pieces, as a
// terminal or a pipe, and checks that every byte is accounted for once,
// in order; that every key is a PC key text (nothing, one character, or
// 0 and a scan code); that the pieces do not change the keys; and that
// the decoder never sits on bytes it could already decode: what stays
// pending is at most one unfinished sequence or character, never longer
// than a sequence's bound, however long the input; and that a paste
// gives text keys only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsKeyText(const std::string& key) {
  if (key.size() == 1) return key[0] != '\0';
  if (key.size() == 2) return key[0] == '\0' && key[1] != '\0';
  return key.empty();
}

struct Decoded {
  std::string Bytes;
  std::vector<std::string> Keys;
};

// Inside a paste only characters, Enter and Tab.
bool IsPastedText(const std::string& key) {
  return key.empty() || key == "\r" || key == "\t" ||
         (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
          key[0] != 127);
}

void Account(const std::vector<DecodedKey>& keys, Decoded& out) {
  for (const DecodedKey& key : keys) {
    Check(!key.Bytes.empty() && IsKeyText(key.Key));
    Check(!key.Pasted || IsPastedText(key.Key));
    out.Bytes += key.Bytes;
    if (!key.Key.empty()) out.Keys.push_back(key.Key);
  }
}

Decoded DecodeInPieces(KeyDecoder& decoder, std::string_view input,
                       size_t piece) {
  decoder.Pending.clear();
  decoder.AfterCr = false;
  decoder.InPaste = false;
  decoder.Dropping = KeyDecoder::Overlong::None;
  Decoded out;
  for (size_t at = 0; at < input.size(); at += piece) {
    Account(DecodeKeys(decoder, input.substr(at, piece)), out);
    Check(decoder.Pending.size() <= MaxSequenceLength);
    // Whatever is pending waits for more bytes: the first one is the
    // start of a sequence or of a multi-byte character.
    Check(decoder.Pending.empty() || decoder.Pending[0] == '\x1B' ||
          (decoder.Utf8 &&
           static_cast<unsigned char>(decoder.Pending[0]) >= 0xC0));
  }
  Account(FlushKeyDecoder(decoder), out);
  Check(decoder.Pending.empty());
  Check(out.Bytes == input);
  return out;
}

// Built once: copying the table for every input would cost more than
// the decoding.
KeyDecoder& CommonDecoder() {
  static KeyDecoder common = [] {
    KeyDecoder decoder;
    AddCommonSequences(decoder);
    return decoder;
  }();
  return common;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  KeyDecoder& settings = CommonDecoder();
  settings.Piped = (data[0] & 1) != 0;
  settings.Utf8 = (data[0] & 2) != 0;
  settings.EraseByte = (data[0] & 4) != 0 ? 0x18 : 0;
  // The first byte's high bits choose the piece size.
  size_t piece = 1 + (data[0] >> 3);
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  Decoded pieces = DecodeInPieces(settings, input, piece);
  Decoded whole = DecodeInPieces(settings, input, input.size() + 1);
  Check(pieces.Keys == whole.Keys);
  return 0;
}

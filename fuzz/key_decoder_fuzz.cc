// Feeds arbitrary bytes to the key decoder in arbitrary pieces, as a
// terminal or a pipe, and checks that every byte is accounted for once,
// in order, and that no key text is longer than the PC's two codes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  KeyDecoder decoder;
  decoder.Piped = (data[0] & 1) != 0;
  decoder.Utf8 = (data[0] & 2) != 0;
  decoder.BackspaceByte = (data[0] & 4) != 0 ? 0x08 : 0x7F;
  AddCommonSequences(decoder);
  // The first byte's high bits choose the piece size.
  size_t piece = 1 + (data[0] >> 3);
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string seen;
  auto account = [&](const std::vector<DecodedKey>& keys) {
    for (const DecodedKey& key : keys) {
      if (key.Bytes.empty() || key.Key.size() > 2) std::abort();
      seen += key.Bytes;
    }
  };
  for (size_t at = 0; at < input.size(); at += piece) {
    account(DecodeKeys(decoder, input.substr(at, piece)));
  }
  account(FlushKeyDecoder(decoder));
  if (seen != input || !decoder.Pending.empty()) std::abort();
  return 0;
}

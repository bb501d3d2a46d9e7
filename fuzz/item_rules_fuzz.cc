// Any entry in: the item rules agree with a plain reference of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/pc/line_input.h"

namespace {

std::optional<std::string> ReferenceItem(const std::string& entry) {
  size_t at = entry.find_first_not_of(" \t");
  // An empty or blank entry is a valid empty item, not a refusal.
  if (at == std::string::npos) return std::string();
  std::string item;
  size_t rest;
  if (entry[at] == '"') {
    size_t close = entry.find('"', at + 1);
    if (close == std::string::npos) {
      // An unclosed quote takes everything to the end, trailing blanks included.
      item = entry.substr(at + 1);
      rest = entry.size();
    } else {
      item = entry.substr(at + 1, close - at - 1);
      rest = close + 1;
    }
  } else {
    size_t comma = entry.find(',', at);
    rest = comma == std::string::npos ? entry.size() : comma;
    item = entry.substr(at, rest - at);
    // Only blanks are cut here, so a trailing tab stays in the item.
    item.erase(item.find_last_not_of(' ') + 1);
  }
  // Only blanks may follow the item: "A,B" leaves rest at the comma and is refused.
  if (entry.find_first_not_of(' ', rest) != std::string::npos)
    return std::nullopt;
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string entry(reinterpret_cast<const char*>(data), size);
  // Compares refusal as well as text, so an empty item differs from none.
  if (ExtractItem(entry) != ReferenceItem(entry)) std::abort();
  return 0;
}

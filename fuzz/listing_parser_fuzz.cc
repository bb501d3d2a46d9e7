// Any listing in: a record comes only from a line holding the extension
// in columns 10 to 12, and is exactly that line's first 8 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawlist/listing_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string> expected;
  for (const std::string& line : lines) {
    std::optional<std::string> record = ListingRecord(line, "DWG");
    bool matches = line.size() >= 12 && line.compare(9, 3, "DWG") == 0;
    if (record.has_value() != matches) std::abort();
    if (record && *record != line.substr(0, 8)) std::abort();
    if (record) expected.push_back(*record);
  }
  if (ListingRecords(lines, "DWG") != expected) std::abort();
  return 0;
}

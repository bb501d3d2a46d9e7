#include "drawlist/listing_parser.h"

#include "stages/list_file_format.h"

namespace {

// Columns 10 to 12, counted from 1.
constexpr size_t ExtensionStart = 9;
constexpr size_t ExtensionWidth = 3;

}  // namespace

std::optional<std::string> ListingRecord(std::string_view line,
                                         std::string_view extension) {
  // A short line gives fewer than three characters here and so never
  // equals a three-letter extension.
  std::string_view columns = line.size() > ExtensionStart
                                 ? line.substr(ExtensionStart, ExtensionWidth)
                                 : std::string_view();
  if (columns != extension) return std::nullopt;
  return std::string(line.substr(0, ListRecordWidth));
}

std::vector<std::string> ListingRecords(const std::vector<std::string>& lines,
                                        std::string_view extension) {
  std::vector<std::string> records;
  for (const std::string& line : lines)
    if (std::optional<std::string> record = ListingRecord(line, extension))
      records.push_back(std::move(*record));
  return records;
}

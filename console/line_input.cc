/*
 * Reads nothing: both readers return empty text, and ExtractItem hands back its whole entry.
 */
#include "console/line_input.h"

std::string ReadLine(std::string_view) { return {}; }
std::string ReadItem(std::string_view) { return {}; }
std::optional<std::string> ExtractItem(std::string_view entry) {
  return std::string(entry);
}

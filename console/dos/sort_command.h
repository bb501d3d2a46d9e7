// The SORT command of the built-in interpreter.
#pragma once

#include <string>
#include <string_view>

// Sorts the lines of text as DOS SORT does: compared byte by byte with
// the letters a..z taken as A..Z, equal lines kept in their input order.
// Lines end in CR LF (a lone LF also ends one, and a last line without
// an end counts); every output line ends in CR LF.  A byte 26 ends the
// input.
std::string SortText(std::string_view text);

// The same sorted text written to an open file as it is produced, so
// that a large input is not held twice.  False at the first failed
// write, with errno set.
[[nodiscard]] bool WriteSortedText(int file, std::string_view text);

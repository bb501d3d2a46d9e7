// Reading the shell's directory listing.
//
// The listing puts each file on one line: its base name in columns 1 to
// 8, filled with blanks, a blank in column 9 and its extension in columns
// 10 to 12.  Headings, totals and messages are lines of any other kind;
// they are passed over because their columns 10 to 12 never hold the
// extension looked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The list file record of one listing line: its first ListRecordWidth
// characters (list_file_format.h), trailing blanks kept, when columns 10
// to 12 equal the extension byte for byte (case matters); nullopt for
// every other line.
std::optional<std::string> ListingRecord(std::string_view line,
                                         std::string_view extension);

// The records of a whole listing, in the listing's order.
std::vector<std::string> ListingRecords(const std::vector<std::string>& lines,
                                        std::string_view extension);

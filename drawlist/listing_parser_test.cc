/*
 * Checks which lines of a directory listing become list records, first line by line from a table,
 * then over whole listings. Every expected record is eight characters wide with its trailing
 * blanks, and nullopt stands for a line passed over.
 */
#include "drawlist/listing_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct LineCase {
  // Shown when the case fails, to tell the lines apart.
  const char* Why;
  std::string Line;
  std::optional<std::string> Record;
};

// Only columns 10 to 12 decide, so a folder entry counts as well. Twelve characters are just
// enough; eleven leave DW, which is not DWG. One column off, the three characters are a blank and
// DW.
TEST(ListingRecord, TakesOnlyLinesWithTheExtensionInColumnsTenToTwelve) {
  const LineCase cases[] = {
      {"a file entry", "PLAN1    DWG     1234  1-01-90  12:00p", "PLAN1   "},
      {"a full 8-character name", "ABCDEFGH DWG    99  1-01-90  12:00p",
       "ABCDEFGH"},
      {"one-letter name keeps seven blanks", "A        DWG       10  1-01-90",
       "A       "},
      {"a folder named with the extension", "OLD      DWG   <DIR>   1-01-90",
       "OLD     "},
      {"exactly twelve characters", "X        DWG", "X       "},
      {"lower-case extension", "PLAN1    dwg     1234  1-01-90", std::nullopt},
      {"mixed-case extension", "PLAN1    Dwg     1234  1-01-90", std::nullopt},
      {"another extension", "NOTES    TXT      300  1-01-90", std::nullopt},
      {"eleven characters", "PLAN1    DW", std::nullopt},
      {"empty line", "", std::nullopt},
      {"volume heading", " Volume in drive C has no label", std::nullopt},
      {"folder heading", " Directory of  C:\\ACAD\\DWGS", std::nullopt},
      {"total line", "        3 File(s)   1234567 bytes free", std::nullopt},
      {"not-found message", "File not found", std::nullopt},
      {"extension one column off", "PLAN1     DWG    1234  1-01-90",
       std::nullopt},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(ListingRecord(c.Line, "DWG"), c.Record) << c.Why;
}

TEST(ListingRecord, KeepsControlAndHighBytesOfTheName) {
  // The tab counts as one character and is not expanded, so DWG still stands in columns 10 to 12.
  std::string line = "\x8E\t\x01PL    DWG    1  1-01-90";
  EXPECT_EQ(ListingRecord(line, "DWG"), std::string("\x8E\t\x01PL   "));
}

TEST(ListingRecords, FollowsTheSortedListingAndSkipsEverythingElse) {
  // A DIR listing after SORT: blank and heading lines sort first, the
  // total line among them.
  const std::vector<std::string> listing = {
      "",
      "",
      "        4 File(s)   1234567 bytes free",
      " Directory of  C:\\ACAD\\DWGS",
      " Volume in drive C has no label",
      "A        DWG       10  1-01-90  12:00p",
      "B        DWG       20  1-01-90  12:00p",
      "C        DWG       30  1-01-90  12:00p",
      "LOWER    dwg       40  1-01-90  12:00p",
      "NOTES    TXT      300  1-01-90  12:00p",
  };
  // Records keep the listing's order; nothing is sorted here.
  EXPECT_EQ(ListingRecords(listing, "DWG"),
            (std::vector<std::string>{"A       ", "B       ", "C       "}));
}

TEST(ListingRecords, EmptyListingAndNoMatchGiveNoRecords) {
  EXPECT_TRUE(ListingRecords({}, "DWG").empty());
  // Messages are long enough to be compared: columns 10 to 12 of the last one hold "fou".
  EXPECT_TRUE(ListingRecords({" Volume in drive C has no label",
                              " Directory of  C:\\NOWHERE", "Path not found"},
                             "DWG")
                  .empty());
}

}  // namespace

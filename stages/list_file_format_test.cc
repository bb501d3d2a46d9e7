#include "stages/list_file_format.h"

#include <gtest/gtest.h>

#include <string>

// Each line as a record of the list file, and as the editor saves it.
TEST(ListFileFormat, RecordsAndSavedLines) {
  struct Case {
    std::string Line;
    bool EndMark;          // the batch file stops here
    std::string Drawing;   // the name the batch file takes from it
    std::string Saved;     // as the editor saves it
    bool CountsAsDrawing;  // of the saved line
  } cases[] = {
      {"PLAN1   ", false, "PLAN1", "PLAN1", true},
      {"PLAN1", false, "PLAN1", "PLAN1", true},
      {"A B     ", false, "A B", "A B", true},
      {"12345678", false, "12345678", "12345678", true},
      {"        ", false, "", " ", false},
      {"  ", false, "", " ", false},
      {" ", true, "", " ", false},
      {"", true, "", "", false},
      {" PLAN1  ", false, " PLAN1", " PLAN1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.Line + "\"");
    EXPECT_EQ(IsEndMark(c.Line), c.EndMark);
    EXPECT_EQ(DrawingNameOfRecord(c.Line), c.Drawing);
    const std::string saved = TrimmedRecord(c.Line);
    EXPECT_EQ(saved, c.Saved);
    EXPECT_EQ(CountsAsDrawing(saved), c.CountsAsDrawing);
  }
  // A blank line, saved, is what ends the batch file's list.
  EXPECT_TRUE(IsEndMark(TrimmedRecord(std::string(ListRecordWidth, ' '))));
}

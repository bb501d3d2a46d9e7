/*
 * Draws the title bar and the question line on the modelled screen, then reads back text, colours
 * and cursor.
 */
#include "stages/title_bar.h"

#include "console/pc/screen.h"
#include "testutil/console_fixture.h"

using TitleBarTest = ConsoleTest;

TEST_F(TitleBarTest, BarIsBlackOnGreyThenGreyOnBlack) {
  LocateCursor(10, 10);
  WriteText("old", false);
  DrawTitleBar(LeftBarPiece(29), " S T A T U S ", RightBarPiece(29));
  std::string expected = "\xD5" + std::string(29, '\xCD') + " S T A T U S " +
                         std::string(29, '\xCD') + "\xB8";
  // Two corners, twice 29 bars and a 13-character title: 2 + 58 + 13 = 73.
  EXPECT_EQ(expected.size(), 73u);
  EXPECT_EQ(ScreenLine(1), expected);
  EXPECT_EQ(CellAttribute(1, 1), 0x70);
  EXPECT_EQ(CellAttribute(1, 73), 0x70);
  EXPECT_EQ(CellAttribute(1, 74), 0x07);
  EXPECT_EQ(ScreenLine(10), "");
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CurrentAttribute(), 0x07);
}

TEST_F(TitleBarTest, PromptLineLeavesCursorAfterItsText) {
  LocateCursor(1, 1, 0);
  PromptLine("Print what Display , Limits or Extents <", "L", 3);
  EXPECT_EQ(ScreenLine(3), "  Print what Display , Limits or Extents <L>");
  EXPECT_EQ(CursorRow(), 3);
  // Two blanks, the 40-character question, "L" and "> " fill columns 1 to 45; ScreenLine drops the
  // last blank.
  EXPECT_EQ(CursorColumn(), 46);
  EXPECT_FALSE(ScreenContents().CursorVisible);
}

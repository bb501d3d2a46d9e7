/*
 * Checks the screen model through its public functions: text is written at a chosen place, then
 * cells, cursor and scroll count are read back. Much of it concerns the edges, namely column 80,
 * row 24 where the window scrolls, and row 25, which must stay out of the scrolling. CursorRow and
 * CursorColumn give the place of the next character, while the raw Row and Column can still stand
 * on the full row.
 */
#include "console/pc/screen.h"

#include "console/run_error.h"
#include "testutil/pc_fixture.h"

using ScreenModelTest = PcTest;

TEST_F(ScreenModelTest, FullRowThenLineEndOnRow24ScrollsOnce) {
  LocateCursor(1, 1);
  WriteText("top", false);
  LocateCursor(24, 1);
  // The 80 characters just fit, so the wrap rule does not apply and the row ends pending. If
  // filling the row had scrolled at once, the x's would be on row 22 after the line end.
  WriteText(std::string(80, 'x'), true);
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(ScreenLine(23), std::string(80, 'x'));
  EXPECT_EQ(ScreenLine(24), "");
  EXPECT_EQ(ScreenContents().Scrolls, 1);
}

TEST_F(ScreenModelTest, LineEndOnRow24LeavesRow25) {
  LocateCursor(25, 1);
  WriteText("status", false);
  LocateCursor(2, 1);
  WriteText("second", false);
  LocateCursor(24, 1);
  // Empty text leaves only the line end, which scrolls rows 1 to 24.
  WriteText("", true);
  EXPECT_EQ(ScreenLine(1), "second");
  EXPECT_EQ(ScreenLine(25), "status");
}

TEST_F(ScreenModelTest, WrapRuleMovesLongTextToNextRow) {
  LocateCursor(5, 70);
  // Columns 70 to 80 offer 11 cells, too few for 20 characters, so row 5 stays empty.
  WriteText(std::string(20, 'a'), false);
  EXPECT_EQ(ScreenLine(5), "");
  EXPECT_EQ(ScreenLine(6), std::string(20, 'a'));
  LocateCursor(8, 1);
  // From column 1 the text fits and stays on its row.
  WriteText(std::string(20, 'b'), false);
  EXPECT_EQ(ScreenLine(8), std::string(20, 'b'));
}

TEST_F(ScreenModelTest, PendingStateAfterColumn80) {
  LocateCursor(10, 80);
  // One character fits the one cell left, so it is written in place and not wrapped.
  WriteText("z", false);
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(ScreenContents().Row, 10);
  WriteText("", true);  // one row, not two
  EXPECT_EQ(CursorRow(), 11);
}

TEST_F(ScreenModelTest, ClearScreenUsesCurrentColoursEverywhere) {
  // Black on 3 gives 3 * 16 + 0 = 0x30, expected on row 25 as well.
  SetColors(0, 3);
  ClearScreen();
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column)
      ASSERT_EQ(CellAttribute(row, column), 0x30);
}

TEST_F(ScreenModelTest, AttributesFollowThePcRules) {
  struct Case {
    int Foreground, Background, Attribute;
  } cases[] = {{7, 0, 0x07}, {0, 15, 0x70}, {15, 0, 0x0F}, {20, 1, 0x94}};
  // Background 15 shows as 7, hence 0x70. Foreground 20 is colour 4 with blink, hence 0x80 + 0x10
  // + 4 = 0x94 on background 1.
  for (const Case& c : cases) {
    SetColors(c.Foreground, c.Background);
    EXPECT_EQ(CurrentAttribute(), c.Attribute) << c.Foreground;
  }
}

TEST_F(ScreenModelTest, CursorShapeArguments) {
  LocateCursor(std::nullopt, std::nullopt, 1, 7);
  EXPECT_EQ(ScreenContents().CursorStop, 7);
  // A stop above the start is accepted; the two are not put in order.
  LocateCursor(std::nullopt, std::nullopt, 1, 7, 1);
  EXPECT_EQ(ScreenContents().CursorStart, 7);
  EXPECT_EQ(ScreenContents().CursorStop, 1);
  EXPECT_TRUE(ScreenContents().CursorVisible);
}

TEST_F(ScreenModelTest, RefusedArgumentsAreError5) {
  // Returns the error number, or -1 if the operation did not throw.
  auto code = [](auto operation) {
    try {
      operation();
    } catch (const RunTimeError& error) {
      return error.Code;
    }
    return -1;
  };
  EXPECT_EQ(code([] { LocateCursor(26, 1); }), 5);
  EXPECT_EQ(code([] { LocateCursor(1, 81); }), 5);
  EXPECT_EQ(code([] { LocateCursor(1, 1, 2); }), 5);
  EXPECT_EQ(code([] { LocateCursor(1, 1, 1, 32); }), 5);
  // The empty braces are left-out arguments, so this is a stop without a start.
  EXPECT_EQ(code([] { LocateCursor({}, {}, {}, {}, 3); }), 5);
  EXPECT_EQ(code([] { SetColors(32, 0); }), 5);
  EXPECT_EQ(code([] { SetColors(7, 16); }), 5);
}

TEST_F(ScreenModelTest, ControlCharactersAct) {
  LocateCursor(3, 1);
  WriteText("a\tb", false);
  // The tab writes seven blanks from column 2, and b lands in column 9.
  EXPECT_EQ(ScreenLine(3), "a       b");
  WriteText("\x0B", false);
  EXPECT_EQ(CursorRow(), 1);
  LocateCursor(25, 1);
  WriteText("keep", false);
  // Code 12 also puts the cursor in row 1, column 1, which is why the glyph below is looked for in
  // the first cell.
  WriteText("\x0C", false);
  EXPECT_EQ(ScreenLine(3), "");
  EXPECT_EQ(ScreenLine(25), "keep");
  WriteText("\x01", false);
  EXPECT_EQ(ScreenContents().Cells[0][0].Char, 1);
}

// Codes 28 to 31 move the cursor within the text window: never onto
// row 25, never off the screen, and never scrolling.
TEST_F(ScreenModelTest, CursorCodesStayWithinTheWindow) {
  struct Case {
    const char* Name;
    int Row, Column;
    const char* Codes;
    int EndRow, EndColumn;
  } cases[] = {
      {"down on row 24", 24, 5, "\x1F", 24, 5},
      {"down twice from 23", 23, 5, "\x1F\x1F", 24, 5},
      {"up on row 1", 1, 5, "\x1E", 1, 5},
      {"right in column 80", 10, 80, "\x1C", 10, 80},
      {"left in column 1", 10, 1, "\x1D", 10, 1},
      {"down on row 25", 25, 5, "\x1F", 25, 5},
  };
  for (const Case& c : cases) {
    ResetScreen();
    LocateCursor(1, 1);
    // A scroll would carry this mark off row 1.
    WriteText("top", false);
    // Placing the cursor in column 80 does not make it pending; only a stored character or
    // HoldCursorAfterCell does.
    LocateCursor(c.Row, c.Column);
    WriteText(c.Codes, false);
    EXPECT_EQ(CursorRow(), c.EndRow) << c.Name;
    EXPECT_EQ(CursorColumn(), c.EndColumn) << c.Name;
    EXPECT_EQ(ScreenContents().Scrolls, 0) << c.Name;
    EXPECT_EQ(ScreenLine(1), "top") << c.Name;
  }
  // What follows code 31 on row 24 is written on row 24.
  ResetScreen();
  LocateCursor(24, 1);
  // The literal is split because b is a hexadecimal digit and would otherwise become part of the
  // escape.
  WriteText(
      "a\x1F"
      "b",
      false);
  EXPECT_EQ(ScreenLine(24), "ab");
  EXPECT_EQ(ScreenLine(25), "");
}

TEST_F(ScreenModelTest, GlyphsNeverAct) {
  LocateCursor(2, 1);
  WriteGlyphs("\x0A\x0C\x1B");
  EXPECT_EQ(CursorRow(), 2);
  // Three codes took three cells, columns 1 to 3, where acting on them would have moved the cursor
  // or cleared the window.
  EXPECT_EQ(CursorColumn(), 4);
  // The array counts from 0, so this is row 2, column 2.
  EXPECT_EQ(ScreenContents().Cells[1][1].Char, 0x0C);
}

/*
 * Runs the whole editor from a queue of keys and checks what a user would see: screen cells,
 * cursor, tones and the saved file. Keys are queued before EditList starts; it then reads them
 * until F10 returns, Esc ends the program or the empty queue raises an error, which Type takes as
 * the place to look at the state. Each start loads the file again, so edits of an earlier Type are
 * gone unless F10 saved them. The tone log does go on from one start to the next, so counts within
 * a test add up unless TypeOnOneLine clears it.
 */
#include "drawlist/list_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "drawlist/line_store.h"
#include "testutil/list_file_fixture.h"

namespace {

// Text attributes of the PC screen: the high digit is the background, the low one the foreground.
// 0x0F is bright white on black, 0x30 black on cyan.
constexpr int ListAttribute = 0x0F;
constexpr int LegendAttribute = 0x30;

class ListEditorTest : public ListFileTest {
 protected:
  // A list file of the names, CR LF ended.
  void WriteList(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& name : names) bytes += name + "\r\n";
    WriteBytes("QUE", bytes);
  }

  void WriteNumberedList(int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) names.push_back("D" + std::to_string(n));
    WriteList(names);
  }

  // Starts the editor, types the keys and stops it where it waits for
  // the next key, with its state and screen as the keys left them.
  void Type(const std::vector<std::string>& keys) {
    // Keys that a test has queued itself before the call come first; long runs of Down are fed in
    // that way.
    for (const std::string& key : keys) QueueKey(key);
    try {
      EditList(Session, ListFile);
      ADD_FAILURE() << "the editor returned";
    } catch (const RunTimeError& error) {
      // Error 62, input past end, is what the editor meets when it asks for a key and none is
      // left. Another code means that it failed before it had read them.
      EXPECT_EQ(error.Code, 62) << "not the end of the key queue";
    }
  }

  // Starts the editor, types the keys and saves with F10.
  void TypeAndSave(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) QueueKey(key);
    QueueKey(Keys::F10);
    DrawingCount = EditList(Session, ListFile);
    // F10 was queued last, so an empty queue shows that the editor did not return on an earlier
    // key.
    EXPECT_EQ(KeysWaiting(), 0u);
  }

  // A fresh start on the one line "ABCDEFGH", then the keys.
  void TypeOnOneLine(const std::vector<std::string>& keys) {
    // Screen and tone log outlast a run, so they are cleared for tables of cases; the tones
    // counted afterwards belong to this case alone.
    ResetScreen();
    ClearToneLog();
    WriteList({"ABCDEFGH"});
    Type(keys);
  }

  // What the last save with F10 returned.
  int32_t DrawingCount = 0;
  EditSession Session;
  // Names for parts of Session, so they show the state the last run left behind.
  LineStore& Store = Session.Store;
  EditorState& Editor = Session.Window;
};

// The list columns of a screen row.
std::string ListCells(int row) {
  // Only the first eight columns, since the legend shares the upper rows from column 30 on.
  return std::string(RowText(row).substr(0, 8));
}

// One warning tone makes two entries in the log.
size_t Tones() { return ToneLog().size() / 2; }

// The shape tells the mode: start 7 with stop 7 is the overtype cursor, start 7 with stop 1 the
// insert cursor. Tests in insert mode therefore pass 1.
void ExpectCursor(int row, int column, int stop = 7) {
  EXPECT_EQ(CursorRow(), row);
  EXPECT_EQ(CursorColumn(), column);
  EXPECT_TRUE(ScreenContents().CursorVisible);
  EXPECT_EQ(ScreenContents().CursorStart, 7);
  EXPECT_EQ(ScreenContents().CursorStop, stop);
}

const char* const Legend[] = {
    "                    ", " ESC  ABORT         ", " F1   EDIT COMMANDS ",
    " F2                 ", " F3   DELETE A LINE ", " F4                 ",
    " F5                 ", "                    ", " F9   PRINT LISTING ",
    " F10  SAVE AND EXIT ",
};

// The legend may have been scrolled partly off the screen. With top 0 its first line is gone and
// row 1 must show the second; rows below 1 are skipped.
void ExpectLegendFromRow(int top) {
  for (int n = 0; n < 10; ++n) {
    int row = top + n;
    if (row < 1) continue;
    EXPECT_EQ(RowText(row).substr(29, 20), Legend[n]) << "row " << row;
    for (int column = 30; column <= 49; ++column)
      EXPECT_EQ(CellAttribute(row, column), LegendAttribute)
          << row << "," << column;
    // The columns on both sides must keep the list's colours, so a legend drawn too wide or
    // shifted by one is noticed.
    EXPECT_EQ(CellAttribute(row, 29), ListAttribute);
    EXPECT_EQ(CellAttribute(row, 50), ListAttribute);
  }
}

TEST_F(ListEditorTest, FirstScreenShowsListLegendAndCursor) {
  WriteList({"PLAN1", "PLAN2", "SITE"});
  Type({});
  EXPECT_EQ(ListCells(1), "PLAN1   ");
  EXPECT_EQ(ListCells(2), "PLAN2   ");
  EXPECT_EQ(ListCells(3), "SITE    ");
  // Row 4 is the blank line added by the load; the rows below it are past the end of the list.
  for (int row = 4; row <= 24; ++row) EXPECT_EQ(ListCells(row), BlankLine);
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 8; ++column)
      EXPECT_EQ(CellAttribute(row, column), ListAttribute);
  ExpectLegendFromRow(1);
  // Row 12 is where the number of lines not shown would stand; with a short list it stays empty.
  EXPECT_EQ(ScreenLine(11), "");
  EXPECT_EQ(ScreenLine(12), "");
  EXPECT_EQ(CellAttribute(12, 30), ListAttribute);
  ExpectCursor(1, 1);
  EXPECT_FALSE(Editor.InsertMode);
  EXPECT_TRUE(ToneLog().empty());
}

TEST_F(ListEditorTest, DownFromRow24ScrollsOneRowAndPrintsTheNextLine) {
  WriteNumberedList(30);
  Type({});
  EXPECT_EQ(ListCells(24), "D24     ");
  // 23 of the keys bring the cursor to D24 on row 24, and the last one scrolls D25 in. Scrolling
  // moves the screen's contents instead of redrawing them, so the legend goes up by a row too.
  for (int n = 0; n < 24; ++n) QueueKey(Keys::Down);
  Type({});
  EXPECT_EQ(ListCells(1), "D2      ");
  EXPECT_EQ(ListCells(23), "D24     ");
  EXPECT_EQ(ListCells(24), "D25     ");
  EXPECT_EQ(CellAttribute(24, 1), ListAttribute);
  ExpectLegendFromRow(0);  // the legend moved up with the list
  EXPECT_EQ(Editor.CurRow, 24);
  EXPECT_EQ(Store.LineText[Store.CurLine], "D25     ");
  ExpectCursor(24, 1);
  EXPECT_EQ(Tones(), 0u);
}

TEST_F(ListEditorTest, PgDnMovesViewAndCursorUntilTheLastLineIsShown) {
  WriteNumberedList(30);
  // With the added blank line there are 31 lines, 24 of them shown. Only 7 are left below, so the
  // page moves by 7 instead of 23 and D8 comes to row 1.
  Type({Keys::PgDn});
  EXPECT_EQ(ListCells(1), "D8      ");
  EXPECT_EQ(ListCells(23), "D30     ");
  EXPECT_EQ(ListCells(24), BlankLine);
  EXPECT_EQ(ScreenLine(2), "D9");  // the legend is gone
  EXPECT_EQ(Store.LineText[Store.CurLine], "D8      ");
  ExpectCursor(1, 1);
  EXPECT_EQ(Tones(), 0u);

  // The first PgDn of this run moves the 7 lines again; the second finds nothing below the window
  // and gives the one tone.
  Type({Keys::PgDn, Keys::PgDn});
  EXPECT_EQ(ListCells(1), "D8      ");
  EXPECT_EQ(Store.LineText[Store.CurLine], "D8      ");
  EXPECT_EQ(Tones(), 1u);
}

TEST_F(ListEditorTest, PgUpMovesBackAPageAndSoundsTheToneOnRow1) {
  WriteNumberedList(60);
  // Of 61 lines the first PgDn moves 23, to D24 on row 1, and the second only the 14 left, to D38.
  // Down takes the cursor to D39 on row 2, and PgUp brings both back by 23, to D15 and D16.
  Type({Keys::PgDn, Keys::PgDn, Keys::Down, Keys::PgUp});
  EXPECT_EQ(ListCells(1), "D15     ");
  EXPECT_EQ(ListCells(24), "D38     ");
  EXPECT_EQ(Store.LineText[Store.CurLine], "D16     ");
  ExpectCursor(2, 1);
  EXPECT_EQ(Tones(), 0u);

  // The first PgUp does move the view, from D24 to D1, yet the cursor ends on row 1 and the tone
  // sounds; the second moves nothing and sounds it as well.
  Type({Keys::PgDn, Keys::PgUp, Keys::PgUp});
  EXPECT_EQ(ListCells(1), "D1      ");
  EXPECT_EQ(ListCells(24), "D24     ");
  EXPECT_EQ(Store.LineText[Store.CurLine], "D1      ");
  EXPECT_EQ(Tones(), 2u);  // on row 1, whether or not the view moved
}

TEST_F(ListEditorTest, PgUpAndUpOnRow1FillAShortWindowDownToRow24) {
  struct Case {
    std::string Key;
    std::string Current;
    int Row;
  };
  // Both keys find only seven lines above the window and show the same rows afterwards. PgUp takes
  // the cursor along to D1, while Up leaves it on D13, now on row 8.
  const Case cases[] = {{Keys::PgUp, "D1      ", 1}, {Keys::Up, "D13     ", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    WriteNumberedList(30);
    // Deleting D8..D12 from row 1 leaves a window of 19 rows with seven
    // lines above it.
    Type({Keys::PgDn, Keys::F3, Keys::F3, Keys::F3, Keys::F3, Keys::F3});
    EXPECT_EQ(ListCells(19), BlankLine);
    EXPECT_EQ(ScreenLine(20), "");
    // The run above ended without saving, so the file still has its 30 lines and the deletions are
    // typed again before the key under test.
    Type({Keys::PgDn, Keys::F3, Keys::F3, Keys::F3, Keys::F3, Keys::F3, c.Key});
    EXPECT_EQ(ListCells(1), "D1      ");
    EXPECT_EQ(ListCells(8), "D13     ");
    EXPECT_EQ(ListCells(24), "D29     ");
    EXPECT_EQ(Store.LineText[Store.CurLine], c.Current);
    ExpectCursor(c.Row, 1);
  }
}

TEST_F(ListEditorTest, UpOnRow1MovesTheViewBackAndKeepsTheLine) {
  WriteNumberedList(30);
  // 28 times Down ends on D29 in row 24, which puts D6 on row 1. Only five lines lie above it, so
  // Up moves the view by 5 of its 22 and D6 comes to row 6. The one tone is that of Up; Home from
  // row 24 is silent.
  for (int n = 0; n < 28; ++n) QueueKey(Keys::Down);
  // Home at column 1 takes the cursor to the line on row 1, D6.
  Type({Keys::Home, Keys::Up});
  EXPECT_EQ(ListCells(1), "D1      ");
  EXPECT_EQ(ListCells(6), "D6      ");
  EXPECT_EQ(ListCells(24), "D24     ");  // filled down to row 24
  EXPECT_EQ(Store.LineText[Store.CurLine], "D6      ");
  EXPECT_EQ(Editor.CurRow, 6);
  ExpectCursor(6, 1);
  EXPECT_EQ(Tones(), 1u);
}

TEST_F(ListEditorTest, HomeGoesToColumn1ThenRow1ThenSoundsTheTone) {
  WriteList({"A", "B", "C"});
  // Away from column 1, Home only goes back along the line: the row and the current line stay. The
  // next run presses it twice and reaches row 1 as well.
  Type({Keys::Down, Keys::Down, Keys::Right, Keys::Right, Keys::Right,
        Keys::Right, Keys::Home});
  ExpectCursor(3, 1);
  EXPECT_EQ(Store.LineText[Store.CurLine], "C       ");
  Type({Keys::Down, Keys::Down, Keys::End, Keys::Home, Keys::Home});
  ExpectCursor(1, 1);
  EXPECT_EQ(Store.LineText[Store.CurLine], "A       ");
  EXPECT_EQ(Tones(), 0u);
  Type({Keys::Home});
  ExpectCursor(1, 1);
  EXPECT_EQ(Tones(), 1u);
}

TEST_F(ListEditorTest, CursorKeysWithinTheLine) {
  struct Case {
    const char* Name;
    std::vector<std::string> Keys;
    int Column;
    size_t Tones;
  };
  // The cursor starts at column 1, so seven times Right reaches 8 without a tone, and only one
  // more is refused. End goes straight to 8, which is why cases near the right edge begin with it.
  const Case cases[] = {
      {"Tab from 1", {Keys::Tab}, 3, 0},
      {"Tab from 4 arrives at 7 with the tone",
       {Keys::Right, Keys::Right, Keys::Right, Keys::Tab},
       7,
       1},
      {"Tab from 6 stays",
       {Keys::End, Keys::Left, Keys::Left, Keys::Tab},
       6,
       0},
      {"Tab from 8 stays", {Keys::End, Keys::Tab}, 8, 0},
      {"Left at 1", {Keys::Left}, 1, 1},
      {"Right at 8", {Keys::End, Keys::Right}, 8, 1},
      // Right is refused only at column 8, not on the way there.
      {"Right seven times reaches 8", std::vector<std::string>(7, Keys::Right),
       8, 0},
      {"Right from 7", {Keys::End, Keys::Left, Keys::Right}, 8, 0},
      {"End", {Keys::End}, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TypeOnOneLine(c.Keys);
    EXPECT_EQ(Editor.CurCol, c.Column);
    ExpectCursor(1, c.Column);
    EXPECT_EQ(Tones(), c.Tones);
  }
}

// The keys of a case run twice. The first run stops with the edit still held, to compare the
// screen with EditBuffer; the second starts again from the untouched file and saves, to compare
// the bytes.
TEST_F(ListEditorTest, EditingKeysChangeTheLineOnScreenAndInTheFile) {
  struct Case {
    const char* Name;
    std::vector<std::string> Keys;
    std::string Shown;
    int Column;
    int CursorStop;
    size_t Tones;
  };
  // Inserting X at column 3 pushes the rest right, and the H falls off the end of the eight
  // columns. Backspace blanks the character under the cursor, not the one before it: from column 4
  // the D goes and the cursor stands on 3. Left refused at column 1 keeps insert mode, whereas a
  // Right that moves ends it, so the x after it replaces the B. In the last case the text is
  // written as two literals because a hex escape would take the following C, D, E and F as its
  // digits.
  const Case cases[] = {
      {"insert at column 3",
       {Keys::Right, Keys::Right, Keys::Ins, "X"},
       "ABXCDEFG",
       4,
       1,
       0},
      {"insert mode stays while typing",
       {Keys::Ins, "1", "2"},
       "12ABCDEF",
       3,
       1,
       0},
      {"overtype", {Keys::Right, "x", "y"}, "AxyDEFGH", 4, 7, 0},
      {"typing at column 8", {Keys::End, "Z"}, "ABCDEFGZ", 8, 7, 1},
      {"insert at column 8", {Keys::End, Keys::Ins, "Z"}, "ABCDEFGZ", 8, 1, 1},
      {"Backspace at column 4",
       {Keys::Right, Keys::Right, Keys::Right, Keys::Backspace},
       "ABC EFGH",
       3,
       7,
       0},
      {"Backspace at column 1", {Keys::Backspace}, " BCDEFGH", 1, 7, 1},
      {"Backspace ends insert mode",
       {Keys::Right, Keys::Ins, Keys::Backspace},
       "A CDEFGH",
       1,
       7,
       0},
      {"Del at column 8", {Keys::End, Keys::Del}, "ABCDEFG ", 8, 7, 0},
      {"Del at column 3",
       {Keys::Right, Keys::Right, Keys::Del},
       "ABDEFGH ",
       3,
       7,
       0},
      {"Right ends insert mode",
       {Keys::Ins, Keys::Right, "x"},
       "AxCDEFGH",
       3,
       7,
       0},
      {"Left refused keeps insert mode",
       {Keys::Ins, Keys::Left, "x"},
       "xABCDEFG",
       2,
       1,
       1},
      {"Ins twice", {Keys::Ins, Keys::Ins, "x"}, "xBCDEFGH", 2, 7, 0},
      {"redirections refused, insert mode kept",
       {Keys::Right, Keys::Ins, "<", ">", "|", "x"},
       "AxBCDEFG",
       3,
       1,
       3},
      {"code 127 and 255 are typed",
       {"\x7F", "\xFF"},
       "\x7F\xFF"
       "CDEFGH",
       3,
       7,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TypeOnOneLine(c.Keys);
    EXPECT_EQ(ListCells(1), c.Shown);
    // The typed text is looked for in the buffer, as no key has yet ended the edit.
    EXPECT_EQ(Store.EditBuffer, c.Shown);
    ExpectCursor(1, c.Column, c.CursorStop);
    EXPECT_EQ(Tones(), c.Tones);

    ResetScreen();
    TypeAndSave(c.Keys);
    std::string saved = c.Shown;
    // Saving drops blanks at the end of a line but not at its start, so the line left by Backspace
    // at column 1 keeps its leading blank.
    saved.erase(saved.find_last_not_of(' ') + 1);
    EXPECT_EQ(ReadBytes("QUE"), saved + "\r\n");
  }
}

TEST_F(ListEditorTest, OtherKeysSoundTheToneOrAreIgnored) {
  struct Case {
    std::string Key;
    size_t Tones;
  };
  // Keys without a tone fall through the editor's tests: they match no named key, and the last
  // test takes only single characters with a code above 31.
  const Case cases[] = {
      {Keys::F2, 1},
      {Keys::F4, 1},
      {Keys::F5, 1},
      {Keys::F6, 1},
      {Keys::F7, 1},
      {Keys::F8, 1},
      {Keys::F9, 1},
      {Keys::AltMinus, 1},
      {Keys::AltEquals, 1},
      {Keys::F11, 0},
      {Keys::CtrlHome, 0},
      {"\x01", 0},
      {Keys::CtrlC, 0},
      {"\x1F", 0},
      {Keys::ShiftTab, 0},
      {"<", 1},
      {">", 1},
      {"|", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Key.back()));
    // Right comes first so that the cursor is off its starting place; a key that wrongly sent it
    // home would show.
    TypeOnOneLine({Keys::Right, c.Key});
    EXPECT_EQ(ListCells(1), "ABCDEFGH");
    ExpectLegendFromRow(1);
    ExpectCursor(1, 2);
    EXPECT_EQ(Tones(), c.Tones);
    // A refused or ignored key must not begin an edit either.
    EXPECT_FALSE(Store.BufferHeld);
  }
}

TEST_F(ListEditorTest, EnterGoesToColumn1OfTheNextLine) {
  WriteList({"A", "B"});
  Type({Keys::End, Keys::Enter});
  ExpectCursor(2, 1);
  EXPECT_EQ(Store.LineText[Store.CurLine], "B       ");
  // A new start from row 1: B, the loaded blank line, then one more line that the third Enter has
  // to append.
  Type({Keys::Enter, Keys::Enter, Keys::Enter});
  ExpectCursor(4, 1);  // a blank line appended after the loaded blank one
  EXPECT_EQ(Tones(), 0u);
}

TEST_F(ListEditorTest, DownAppendsBlankLinesUntilThePoolIsExhausted) {
  WriteBytes("QUE", "");
  // An empty file loads as one blank line, so 499 keys append 499 more and use up the 500 slots;
  // up to there no tone sounds.
  for (int n = 0; n < PoolSize - 1; ++n) QueueKey(Keys::Down);
  Type({});
  EXPECT_EQ(Tones(), 0u);
  EXPECT_EQ(Store.FreeHead, 0);
  int16_t last = Store.CurLine;
  for (int n = 0; n < PoolSize - 1; ++n) QueueKey(Keys::Down);
  // Down at the end of the full list is refused with a tone. Enter still goes to column 1 before
  // its own step down is refused, hence column 1 and two tones.
  Type({Keys::Down, Keys::End, Keys::Enter});
  EXPECT_EQ(Store.CurLine, last);
  ExpectCursor(24, 1);
  EXPECT_EQ(Tones(), 2u);
  for (int n = 0; n < PoolSize - 1; ++n) QueueKey(Keys::Down);
  TypeAndSave({});
  // 500 blank lines are saved as one blank record, not as an empty file, and none of them counts
  // as a drawing.
  EXPECT_EQ(ReadBytes("QUE"), " \r\n");
  EXPECT_EQ(DrawingCount, 0);
}

TEST_F(ListEditorTest, F3OnTheOnlyLineDoesNothing) {
  WriteBytes("QUE", "");
  // The typed A and the cursor at column 2 survive, because a refused F3 neither ends the edit nor
  // draws the screen again.
  Type({"A", Keys::F3});
  EXPECT_EQ(ListCells(1), "A       ");
  ExpectLegendFromRow(1);  // not redrawn
  ExpectCursor(1, 2);
}

TEST_F(ListEditorTest, F3OnAMiddleLineMovesTheFollowingLinesUp) {
  WriteList({"A", "B", "C", "D"});
  Type({Keys::Down, Keys::F3});
  EXPECT_EQ(ListCells(1), "A       ");
  EXPECT_EQ(ListCells(2), "C       ");
  EXPECT_EQ(ListCells(3), "D       ");
  EXPECT_EQ(ListCells(4), BlankLine);
  EXPECT_EQ(ScreenLine(5), "");
  ExpectCursor(2, 1);
  EXPECT_EQ(Store.LineText[Store.CurLine], "C       ");
}

TEST_F(ListEditorTest, ChangesToALineDeletedWithF3GoNowhere) {
  WriteList({"A", "B", "C", "D"});
  // The edit of B is still held when F3 comes. Were it committed after the delete, it would land
  // in C, the line that is current by then. F3 also ends insert mode.
  TypeAndSave({Keys::Down, "X", "Y", Keys::Ins, "Z", Keys::F3});
  EXPECT_EQ(ReadBytes("QUE"), "A\r\nC\r\nD\r\n");
  EXPECT_EQ(Editor.InsertMode, false);
  EXPECT_EQ(DrawingCount, 3);
}

TEST_F(ListEditorTest, F3OnTheLastLineKeepsTheCursorOnTheCurrentLine) {
  WriteList({"A", "B"});
  Type({Keys::Down, Keys::Down, Keys::F3});
  EXPECT_EQ(ListCells(1), "A       ");
  EXPECT_EQ(ListCells(2), "B       ");
  EXPECT_EQ(ScreenLine(3), "");
  EXPECT_EQ(Editor.CurRow, 2);
  ExpectCursor(2, 1);
  // After the delete B is current again, with the cursor on its first column in overtype mode, so
  // the Z replaces the B.
  TypeAndSave({Keys::Down, Keys::Down, Keys::F3, "Z"});
  EXPECT_EQ(ReadBytes("QUE"), "A\r\nZ\r\n");
}

TEST_F(ListEditorTest, F3OnTheLastLineOfALongListKeepsTheCursorRow) {
  WriteNumberedList(30);
  for (int n = 0; n < 30; ++n) QueueKey(Keys::Down);  // the blank line
  Type({Keys::F3});
  EXPECT_EQ(Editor.CurRow, 24);
  EXPECT_EQ(ListCells(24), "D30     ");
  EXPECT_EQ(ListCells(1), "D7      ");
  ExpectCursor(24, 1);
}

TEST_F(ListEditorTest, F1ShowsTheLegendAgainWithoutTouchingTheEdit) {
  WriteNumberedList(30);
  // PgDn redraws the screen without the legend, so what is seen afterwards comes from F1 alone.
  // The cursor, its insert shape and the held edit must come through unchanged.
  Type({Keys::PgDn, Keys::Ins, "X", Keys::F1});
  ExpectLegendFromRow(1);
  EXPECT_EQ(ListCells(1), "XD8     ");
  ExpectCursor(1, 2, 1);
  EXPECT_TRUE(Editor.InsertMode);
  EXPECT_TRUE(Store.BufferHeld);
}

TEST_F(ListEditorTest, EscEndsTheProgramWithTheFileUnchanged) {
  // The blanks after PLAN1 and the LF after PLAN2 are bytes a save would not keep in this form, so
  // even a save without edits would be noticed.
  const std::string file = "PLAN1   \r\nPLAN2\n\r\n";
  WriteBytes("QUE", file);
  QueueKeys({"X", Keys::F3, Keys::Down, Keys::Esc});
  try {
    EditList(Session, ListFile);
    ADD_FAILURE() << "the editor returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.Status, 0);
  }
  EXPECT_EQ(ReadBytes("QUE"), file);
  // Esc clears row 25 as well, which the list does not use.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ScreenLine(row), "");
  EXPECT_EQ(DrawingCount, 0);
}

TEST_F(ListEditorTest, F10SavesCountsTheDrawingsAndLeavesTheScreen) {
  WriteList({"PLAN1   ", "PLAN2"});
  // The name is typed into the blank line added by the load and is still held when F10 comes, so
  // the save has to commit it first. Unlike Esc, F10 leaves the screen as it stands.
  TypeAndSave({Keys::Down, Keys::Down, "S", "I", "T", "E"});
  EXPECT_EQ(ReadBytes("QUE"), "PLAN1\r\nPLAN2\r\nSITE\r\n");
  EXPECT_EQ(DrawingCount, 3);
  EXPECT_EQ(ListCells(3), "SITE    ");
  ExpectLegendFromRow(1);
  EXPECT_FALSE(Editor.InsertMode);
}

TEST_F(ListEditorTest, ListLinesShowControlCharactersAsGlyphs) {
  // The codes must appear as characters and not act: no form feed, no line feed, and no bell, as
  // the empty tone log shows. The literal is split because the hex escape would otherwise take the
  // B as a digit.
  WriteBytes("QUE",
             "A\x0C"
             "B\nC\x07\r\nD\x1B\r\n");
  Type({});
  EXPECT_EQ(ListCells(1),
            "A\x0C"
            "B\nC\x07  ");
  EXPECT_EQ(ListCells(2), "D\x1B      ");
  EXPECT_EQ(ListCells(3), BlankLine);
  ExpectLegendFromRow(1);
  EXPECT_TRUE(ToneLog().empty());
  Type({Keys::Right, Keys::Del});
  EXPECT_EQ(ListCells(1), "AB\nC\x07   ");
  ExpectCursor(1, 2);
}

TEST_F(ListEditorTest, LinesBeyondThePoolAreCountedOnTheLegendAndSaved) {
  std::string file;
  for (int n = 1; n <= 600; ++n) file += "D" + std::to_string(n) + "\r\n";
  // Three more lines, since the LF after TAIL is part of its line: 603 in the file less 499 in the
  // pool gives 104. LEAD begins with a blank and the empty line has no name, so 601 lines count as
  // drawings.
  file += "  LEAD\r\n\r\nTAIL  \t\n\r\n";
  WriteBytes("QUE", file);
  Type({});
  EXPECT_EQ(RowText(12).substr(29, 20), " 104 LINES NOT SHOWN");
  for (int column = 30; column <= 49; ++column)
    EXPECT_EQ(CellAttribute(12, column), LegendAttribute);
  Type({Keys::PgDn});
  // The redraw after PgDn shows only list lines, so row 12 loses the number until F1 brings it
  // back.
  EXPECT_EQ(ScreenLine(12), "D35");
  Type({Keys::PgDn, Keys::F1});
  EXPECT_EQ(RowText(12).substr(29, 20), " 104 LINES NOT SHOWN");

  TypeAndSave({"X"});
  std::string expected = file;
  // The X is typed over the D. The lines past the pool must come back as read, with the blanks and
  // the tab after TAIL.
  expected.replace(0, 2, "X");  // "D1" became "X1"
  expected.insert(1, "1");
  EXPECT_EQ(ReadBytes("QUE"), expected);
  EXPECT_EQ(DrawingCount, 601);
}

TEST_F(ListEditorTest, OneLineNotShownIsSaidInTheSingular) {
  // 499 of the 500 lines fit beside the added blank line, so exactly one is left over.
  WriteNumberedList(500);
  Type({});
  EXPECT_EQ(RowText(12).substr(29, 20), " 1 LINE NOT SHOWN   ");
}

TEST_F(ListEditorTest, ListWithLfLineEndsLoadsAsLines) {
  WriteBytes("QUE", "PLAN1\nPLAN2\nSITE\n");
  Type({});
  EXPECT_EQ(ListCells(1), "PLAN1   ");
  EXPECT_EQ(ListCells(2), "PLAN2   ");
  EXPECT_EQ(ListCells(3), "SITE    ");
  EXPECT_EQ(ListCells(4), BlankLine);
  TypeAndSave({});
  EXPECT_EQ(ReadBytes("QUE"), "PLAN1\r\nPLAN2\r\nSITE\r\n");
}

}  // namespace

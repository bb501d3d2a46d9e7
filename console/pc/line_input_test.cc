/*
 * Drives ReadLine, ReadItem and ExtractItem with prepared keystrokes and checks the returned text
 * together with what the read left on the screen. The keys are queued before the read starts,
 * since the read takes them from the queue and throws RunTimeError when they run out; some tests
 * use that to look at the cursor in the middle of a read. Results come from the shared screen
 * model, tone log and key queue, so loops with several cases put back the state they depend on
 * before the next case.
 */
#include "console/pc/line_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "testutil/pc_fixture.h"

namespace {

// A beep stands in the tone log as a record with frequency 0 and 0 ticks, which tells it apart
// from other tones.
int Beeps() {
  return static_cast<int>(std::count_if(
      ToneLog().begin(), ToneLog().end(),
      [](const ToneRecord& r) { return r.Frequency == 0 && r.Ticks == 0; }));
}

void QueueAll(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) QueueKey(key);
}

// Plain characters, one key each, as a list of key texts.
std::vector<std::string> Typed(std::string_view text) {
  std::vector<std::string> keys;
  // The pair (1, c) builds a string of one character, so "abc" becomes three separate keys.
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

// Appends the lists in order, so that typed text and named keys can be mixed in one case.
std::vector<std::string> Join(
    std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (const auto& part : parts)
    keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

using K = std::vector<std::string>;

struct EditCase {
  const char* Name;
  std::vector<std::string> Keys;  // Enter is added
  std::string Entry;
  std::string Row;  // row 5 afterwards; the prompt " " stands in column 3
  // Cases that leave this out expect a silent read.
  int BeepCount = 0;
};

class LineInputTest : public PcTest {};

TEST_F(LineInputTest, EditingKeys) {
  // Positions count from the entry's first character, not from the screen column. In "overtype"
  // two Lefts after "abcd" go back to position 2, so X replaces c. In the tab case "ab" is filled
  // with six blanks up to position 8, although the entry starts in column 4. The six keys between
  // a and b in "refused keys" beep once each, while those in "ignored keys" are silent.
  const EditCase cases[] = {
      {"typing", Typed("abc"), "abc", "   abc"},
      {"overtype", Join({Typed("abcd"), K{Keys::Left, Keys::Left, "X"}}),
       "abXd", "   abXd"},
      {"insert mode",
       Join({Typed("abcd"), K{Keys::Left, Keys::Left, Keys::Ins}, Typed("XY")}),
       "abXYcd", "   abXYcd"},
      {"backspace", Join({Typed("abcd"), K{Keys::Left, Keys::Backspace}}),
       "abd", "   abd"},
      {"backspace at start deletes the first",
       Join({Typed("abcd"), K{Keys::Home, Keys::Backspace}}), "bcd", "   bcd"},
      {"backspace on empty entry", K{Keys::Backspace, "a"}, "a", "   a"},
      {"del", Join({Typed("abcd"), K{Keys::Home, Keys::Del}}), "bcd", "   bcd"},
      {"del at end", Join({Typed("ab"), K{Keys::Del}}), "ab", "   ab"},
      {"left at start", K{Keys::Left, "a"}, "a", "   a"},
      {"right at end types a blank", Join({Typed("ab"), K{Keys::Right, "c"}}),
       "ab c", "   ab c"},
      {"right moves", Join({Typed("abc"), K{Keys::Home, Keys::Right, "X"}}),
       "aXc", "   aXc"},
      {"ctrl+left", Join({Typed("one two"), K{Keys::CtrlLeft, "X"}}), "one Xwo",
       "   one Xwo"},
      {"ctrl+left twice",
       Join({Typed("one, two"), K{Keys::CtrlLeft, Keys::CtrlLeft, "X"}}),
       "Xne, two", "   Xne, two"},
      {"ctrl+right",
       Join({Typed("one, two"), K{Keys::Home, Keys::CtrlRight, "X"}}),
       "one, Xwo", "   one, Xwo"},
      {"ctrl+right past last word",
       Join({Typed("ab"), K{Keys::Home, Keys::CtrlRight, "c"}}), "abc",
       "   abc"},
      {"home and end", Join({Typed("abc"), K{Keys::Home, "X", Keys::End, "Y"}}),
       "XbcY", "   XbcY"},
      {"ctrl+end",
       Join({Typed("abcdef"),
             K{Keys::Home, Keys::Right, Keys::Right, Keys::CtrlEnd}}),
       "ab", "   ab"},
      {"esc erases the entry", Join({Typed("abc"), K{Keys::Esc}, Typed("xy")}),
       "xy", "   xy"},
      {"tab to the next multiple of 8", Join({Typed("ab"), K{Keys::Tab, "c"}}),
       "ab      c", "   ab      c"},
      {"tab at a multiple of 8", Join({Typed("abcdefgh"), K{Keys::Tab, "c"}}),
       "abcdefgh        c", "   abcdefgh        c"},
      {"ignored keys",
       K{"a", Keys::F1, Keys::F10, Keys::F12, ExtendedKey(84), ExtendedKey(94),
         ExtendedKey(104), Keys::PgUp, Keys::PgDn, Keys::CtrlPgUp,
         Keys::ShiftTab, ExtendedKey(120), ExtendedKey(129), "\x0A", "b"},
       "ab", "   ab"},
      {"refused keys",
       K{"a", Keys::Up, Keys::Down, Keys::CtrlHome, Keys::CtrlPgDn,
         ExtendedKey(16), ExtendedKey(50), "b"},
       "ab", "   ab", 6},
      {"control characters are glyphs",
       K{"a", "\x07", "\x0C", "\x01", "\x1C", "\x7F"}, "a\x07\x0C\x01\x1C\x7F",
       "   a\x07\x0C\x01\x1C\x7F"},
      {"ctrl+k home, ctrl+n end",
       Join({Typed("abc"), K{"\x0B", "X", "\x0E", "Y"}}), "XbcY", "   XbcY"},
      {"ctrl+b, ctrl+f word moves",
       Join({Typed("one two"), K{"\x02", "\x02", "X", "\x06", "Y"}}), "Xne Ywo",
       "   Xne Ywo"},
      {"ctrl+e erases to the end",
       Join({Typed("abcd"), K{Keys::Left, Keys::Left, "\x05"}}), "ab", "   ab"},
      {"ctrl+r insert, ctrl+u erase",
       Join({Typed("abc"), K{"\x15"}, Typed("xy"), K{Keys::Home, "\x12", "Z"}}),
       "Zxy", "   Zxy"},
      {"blanks, commas and quotes kept", Typed(" a, \"b\" "), " a, \"b\" ",
       "    a, \"b\""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one screen, queue and log, so marks and beeps of the case before must go
    // first.
    ResetScreen();
    ResetKeyboard();
    ClearToneLog();
    LocateCursor(5, 3);
    QueueAll(c.Keys);
    QueueKey(Keys::Enter);
    EXPECT_EQ(ReadLine(" "), c.Entry);
    // ScreenLine leaves out blanks at the end of the row, so the last case's final blank shows in
    // Entry but not in Row.
    EXPECT_EQ(ScreenLine(5), c.Row);
    EXPECT_EQ(Beeps(), c.BeepCount);
    // Equal to the beep count, so no tone other than beeps was logged.
    EXPECT_EQ(ToneLog().size(), static_cast<size_t>(c.BeepCount));
    EXPECT_EQ(CursorRow(), 6);
    EXPECT_EQ(CursorColumn(), 1);
    // Refused and ignored keys are used up as well, not left for the next read.
    EXPECT_EQ(KeysWaiting(), 0u);
  }
}

TEST_F(LineInputTest, EchoUsesCurrentColours) {
  SetColors(15, 1);
  LocateCursor(2, 1);
  QueueKeys({"a", "b", Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "ab");
  // Bright white 15 on blue 1 gives 1 * 16 + 15 = 0x1F. The prompt is in column 1 and the entry in
  // columns 2 and 3; column 4 was not written and keeps the start-up attribute.
  EXPECT_EQ(CellAttribute(2, 1), 0x1F);
  EXPECT_EQ(CellAttribute(2, 2), 0x1F);
  EXPECT_EQ(CellAttribute(2, 3), 0x1F);
  EXPECT_EQ(CellAttribute(2, 4), 0x07);
}

TEST_F(LineInputTest, PromptIgnoresTheWrapRule) {
  // The three prompt characters fill columns 78 to 80, so the screen is left pending and the
  // reader ends the line before it notes where the entry starts: row 4, column 1.
  LocateCursor(3, 78);
  QueueKeys({"x", Keys::Enter});
  ReadLine(" > ");
  EXPECT_EQ(RowText(3).substr(77), " > ");
  EXPECT_EQ(ScreenLine(4), "x");

  // On row 24 the entry's row comes from a scroll.
  LocateCursor(24, 78);
  QueueKeys({"y", Keys::Enter});
  ReadLine(" > ");
  // Two scrolls have happened: one to give the entry a row after the full prompt, and one for
  // Enter. The prompt thus went from row 24 to 22, and the entry from 24 to 23.
  EXPECT_EQ(RowText(22).substr(77), " > ");
  EXPECT_EQ(ScreenLine(23), "y");
}

TEST_F(LineInputTest, The256thCharacterBeeps) {
  LocateCursor(2, 1);
  QueueTyping(std::string(256, 'x'));
  // With the entry full at 255 characters, Right at its end and Tab would both add blanks, so they
  // are refused like the 256th x. That makes three beeps.
  QueueKeys({Keys::Right, Keys::Tab, Keys::Enter});
  EXPECT_EQ(ReadLine(""), std::string(255, 'x'));
  ASSERT_EQ(ToneLog().size(), 3u);
  EXPECT_EQ(ToneLog()[0].Frequency, 0);
  EXPECT_EQ(ToneLog()[0].Ticks, 0);
  // 255 is 3 * 80 + 15: rows 2 to 4 are full and row 5 holds the rest.
  EXPECT_EQ(ScreenLine(5), std::string(15, 'x'));
}

TEST_F(LineInputTest, InsertIntoAFullEntryBeepsOvertypeDoesNot) {
  LocateCursor(2, 1);
  QueueTyping(std::string(255, 'x'));
  // The a replaces the first x and the length stays 255, so it is accepted. After Ins the b would
  // make 256 and is refused.
  QueueKeys({Keys::Home, "a", Keys::Ins, "b", Keys::Enter});
  EXPECT_EQ(ReadLine(""), "a" + std::string(254, 'x'));
  EXPECT_EQ(ToneLog().size(), 1u);
}

TEST_F(LineInputTest, LongEntryWrapsAndScrollsOnRow24) {
  WriteText("top", false);
  // The prompt takes column 70, which leaves ten cells on the row, 71 to 80. The eleventh
  // character forces the scroll, and the echo area's first row drops to 23. Home and the inserted
  // "<" must work from that new row, or the redraw would land one row too low.
  LocateCursor(24, 70);
  QueueTyping("0123456789abcdefghij");
  QueueKeys({Keys::Home, Keys::Ins, "<", Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "<0123456789abcdefghij");
  // Echo scrolled once when it ran past column 80, Enter once more.
  EXPECT_EQ(ScreenLine(22), std::string(69, ' ') + " <012345678");
  EXPECT_EQ(ScreenLine(23), "9abcdefghij");
  EXPECT_EQ(ScreenLine(24), "");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
}

// An entry whose last character lands in column 80 leaves the cursor
// after column 80, so Enter's line end moves one row, as WriteText's.
TEST_F(LineInputTest, EntryEndingInColumn80MovesOneRowOnEnter) {
  // The prompt goes into column 46, and the 34 characters fill columns 47 to 80 exactly.
  struct Case {
    const char* Name;
    int Row;
    int NextRow;  // the cursor after Enter
    int Scrolls;
  } cases[] = {{"row 3", 3, 4, 0}, {"row 24", 24, 24, 1}};
  for (const Case& c : cases) {
    ResetScreen();
    // A mark on row 1 that disappears if the window scrolls even once.
    WriteText("top", false);
    LocateCursor(c.Row, 46);
    QueueTyping(std::string(34, 'x'));
    QueueKeys({Keys::Enter});
    // Sets the scroll count to 0, so that the number checked below belongs to the read alone.
    ScrollsDrawn();
    EXPECT_EQ(ReadLine(" "), std::string(34, 'x')) << c.Name;
    EXPECT_EQ(CursorRow(), c.NextRow) << c.Name;
    EXPECT_EQ(CursorColumn(), 1) << c.Name;
    EXPECT_EQ(ScreenContents().Scrolls, c.Scrolls) << c.Name;
    // Each scroll carries the entry up one row, so on row 24 it ends on row 23.
    int entryRow = c.Row - c.Scrolls;
    EXPECT_EQ(RowText(entryRow).substr(46), std::string(34, 'x')) << c.Name;
    EXPECT_EQ(ScreenLine(1), c.Scrolls == 0 ? "top" : "") << c.Name;
  }
}

TEST_F(LineInputTest, CursorWaitsAfterColumn80AndTypingGoesOn) {
  LocateCursor(5, 76);
  QueueTyping("abcd");
  // Running out of keys ends the read while it waits after column 80.
  EXPECT_THROW(ReadLine(" "), RunTimeError);
  EXPECT_TRUE(ScreenContents().Pending);
  // The raw fields are read here because CursorRow and CursorColumn would already report row 6,
  // column 1 while the screen is pending.
  EXPECT_EQ(ScreenContents().Row, 5);
  EXPECT_EQ(ScreenContents().Column, 80);

  ResetKeyboard();
  LocateCursor(7, 76);
  // The entry's first four cells are columns 77 to 80, so e is the character that moves on to row
  // 8. Enter then goes to row 9.
  QueueTyping("abcdef\r");
  EXPECT_EQ(ReadLine(" "), "abcdef");
  EXPECT_EQ(RowText(7).substr(75), " abcd");
  EXPECT_EQ(ScreenLine(8), "ef");
  EXPECT_EQ(CursorRow(), 9);

  // A comma makes the item input ask again two rows below the entry.
  LocateCursor(10, 41);
  // The prompt takes columns 41 to 43, and 36 x's with the comma fill the other 37 cells. Enter
  // moves only to row 11, the extra line end to row 12, and the new prompt comes on row 13.
  QueueTyping(std::string(36, 'x') + ",\rC\r");
  EXPECT_EQ(ReadItem(" > "), "C");
  EXPECT_EQ(ScreenLine(11), "");
  EXPECT_EQ(ScreenLine(12), "Redo from start");
  EXPECT_EQ(ScreenLine(13), " > C");
}

TEST_F(LineInputTest, DeleteInAWrappedEntryPullsTheTailBack) {
  LocateCursor(10, 75);
  QueueTyping("abcdefghij");
  // Enter is pressed with the cursor at the start of the entry, yet the line end must go below its
  // last row. The two deletions also shorten row 11 from "fghij" to "hij", so the redraw has to
  // blank the two cells left over.
  QueueKeys({Keys::Home, Keys::Del, Keys::Del, Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "cdefghij");
  EXPECT_EQ(RowText(10).substr(74), " cdefg");
  EXPECT_EQ(ScreenLine(11), "hij");
  EXPECT_EQ(CursorRow(), 12);
}

TEST_F(LineInputTest, CursorShownWhileWaitingAndGivenBack) {
  // Hidden, with a start below its stop: the read has to show the cursor without changing this
  // unusual shape.
  LocateCursor(5, 3, 0, 7, 1);
  QueueKeys({"a"});
  // Running out of keys ends the read with error 62 while it waits.
  EXPECT_THROW(ReadLine(" "), RunTimeError);
  EXPECT_TRUE(ScreenContents().CursorVisible);
  EXPECT_EQ(ScreenContents().CursorStart, 7);
  EXPECT_EQ(ScreenContents().CursorStop, 1);

  ResetKeyboard();
  LocateCursor(7, 3, 0, 7, 1);
  QueueKeys({"a", Keys::Ins});
  EXPECT_THROW(ReadLine(" "), RunTimeError);
  EXPECT_TRUE(ScreenContents().CursorVisible);
  EXPECT_EQ(ScreenContents().CursorStart, 4);
  EXPECT_EQ(ScreenContents().CursorStop, 7);

  ResetKeyboard();
  LocateCursor(9, 3, 0, 7, 7);
  QueueKeys({"a", Keys::Ins, "b", Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "ab");
  // Only a read that ends with Enter gives back both the hidden state and the shape.
  EXPECT_FALSE(ScreenContents().CursorVisible);
  EXPECT_EQ(ScreenContents().CursorStart, 7);
  EXPECT_EQ(ScreenContents().CursorStop, 7);

  LocateCursor(11, 3, 1);
  QueueKeys({Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "");
  EXPECT_TRUE(ScreenContents().CursorVisible);
}

TEST_F(LineInputTest, InsertModeDoesNotOutliveTheRead) {
  LocateCursor(5, 1);
  QueueKeys({Keys::Ins, Keys::Enter});
  ReadLine(" ");
  // Overtyping turns "ab" into "Xb". Had insert mode been carried over from the first read, the
  // result would be "Xab".
  QueueKeys({"a", "b", Keys::Home, "X", Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "Xb");
}

TEST_F(LineInputTest, CtrlCIsABreak) {
  LocateCursor(5, 1);
  QueueKeys({"a", Keys::CtrlC, Keys::Enter});
  try {
    ReadItem(" > ");
    // Reached only if ReadItem returns, which would mean that Ctrl+C was not treated as a break.
    FAIL() << "no break";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, ErrorNumber::Break);
  }
}

TEST_F(LineInputTest, ItemWithACommaIsAskedAgain) {
  LocateCursor(3, 1);
  QueueTyping("C:\\A,B\r");
  QueueTyping("C:\\X\r");
  EXPECT_EQ(ReadItem(" > "), "C:\\X");
  EXPECT_EQ(ScreenLine(3), " > C:\\A,B");
  // Enter ends row 3 and ReadItem adds a line end of its own, which leaves this row blank above
  // the message.
  EXPECT_EQ(ScreenLine(4), "");
  EXPECT_EQ(ScreenLine(5), "Redo from start");
  EXPECT_EQ(ScreenLine(6), " > C:\\X");
  EXPECT_EQ(CursorRow(), 7);
}

TEST_F(LineInputTest, ItemReads) {
  struct {
    const char* Typed;
    const char* Item;
  } cases[] = {
      {"\"C:\\A,B\"\r", "C:\\A,B"},
      {"   \r", ""},
      {"\r", ""},
      {"  plan 1  \r", "plan 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    ResetKeyboard();
    LocateCursor(3, 1);
    QueueTyping(c.Typed);
    EXPECT_EQ(ReadItem(" "), c.Item);
    // The entry was accepted at once; a refusal would ask again and run out of keys.
    EXPECT_EQ(KeysWaiting(), 0u);
  }
}

// Leading blanks and tabs are both skipped, but only blanks are dropped at the end, so "abc\t"
// keeps its tab and a tab after a closing quote is refused. A comma is allowed only inside quotes
// that open the item. A missing closing quote takes the rest of the entry, and a quote further in
// is an ordinary character.
TEST(ExtractItem, Rules) {
  struct {
    std::string Entry;
    std::optional<std::string> Item;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t abc  ", "abc"},
      {"a b", "a b"},
      {"abc\t", "abc\t"},
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {" ,", std::nullopt},
      {"\"a,b\"", "a,b"},
      {"  \"a,b\"   ", "a,b"},
      {"\" x \"", " x "},
      {"\"abc", "abc"},
      {"\"\"", ""},
      {"\"a\"b", std::nullopt},
      {"\"a\",b", std::nullopt},
      {"\"a\"\t", std::nullopt},
      {"a\"b\"", "a\"b\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    EXPECT_EQ(ExtractItem(c.Entry), c.Item);
  }
}

}  // namespace

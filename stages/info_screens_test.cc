/*
 * Checks the introduction, the key pause and the closing screen by reading back rows, cell
 * attributes, colours, the cursor and the keys still queued. Screens that wait need a key queued
 * beforehand, because an empty queue ends the wait with a run-time error. Shared helpers check a
 * title bar, a coloured row and the five-row identification block, which appears at a different
 * height on the two full screens.
 */
#include "stages/info_screens.h"

#include <string>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/run_error.h"
#include "testutil/console_fixture.h"

namespace {

constexpr int TitleBar = 0x70;
constexpr int Cyan = 0x03;
constexpr int Red = 0x04;
constexpr int Grey = 0x07;

const std::string Blanks37(37, ' ');

std::string Bar(int bars, std::string_view title) {
  return "\xD5" + std::string(bars, '\xCD') + std::string(title) +
         std::string(bars, '\xCD') + "\xB8";
}

// The row holds the text from column 3 in `attr`; every other cell is
// a blank on black.
void ExpectRow(int row, const std::string& text, int attr) {
  SCOPED_TRACE("row " + std::to_string(row));
  EXPECT_EQ(ScreenLine(row), text.empty() ? "" : "  " + text);
  // Text starts in column 3, so it ends in column 2 plus its length. For an empty text that is 2,
  // no column qualifies, and `attr` plays no part.
  int last = 2 + static_cast<int>(text.size());
  for (int column = 1; column <= ScreenColumns; ++column) {
    if (column >= 3 && column <= last)
      ASSERT_EQ(CellAttribute(row, column), attr) << "column " << column;
    else
      ASSERT_EQ(CellAttribute(row, column) & 0xF0, 0) << "column " << column;
  }
}

void ExpectTitleBar(int bars, std::string_view title) {
  std::string bar = Bar(bars, title);
  EXPECT_EQ(ScreenLine(1), bar);
  for (int column = 1; column <= static_cast<int>(bar.size()); ++column)
    ASSERT_EQ(CellAttribute(1, column), TitleBar) << "column " << column;
  // The cell just past the bar must be black again, which shows that the bar's colour stops with
  // its text.
  EXPECT_EQ(CellAttribute(1, static_cast<int>(bar.size()) + 1) & 0xF0, 0);
}

void ExpectIdentification(int firstRow) {
  EXPECT_EQ(ScreenLine(firstRow).substr(0, 15), "  Runplot 1.0  ");
  for (int row = firstRow + 1; row < firstRow + 5; ++row) {
    std::string line = ScreenLine(row);
    // Guards the reads below: line[39] is column 40, where the text of these four rows must begin.
    ASSERT_GT(line.size(), 39u) << row;
    EXPECT_EQ(line.substr(0, 39), std::string(39, ' ')) << row;
    EXPECT_NE(line[39], ' ') << row;
  }
  EXPECT_NE(ScreenLine(firstRow + 4).find("555-01"), std::string::npos);
}

class InfoScreensTest : public ConsoleTest {};

TEST_F(InfoScreensTest, IntroScreen) {
  // Text from before must be gone afterwards; the row checks below would find it.
  WriteText("left over", true);
  QueueKeys({"x"});
  ShowIntro();
  ExpectTitleBar(13, " Runplot for use with AutoPRINT  HI-REZ 9 ");
  ExpectIdentification(3);
  const std::string body[] = {
      "Runplot , for Printing Autocad Drawings with",
      "High Resolution Printer Driver  (tm) AutoPRINT HI-REZ 9",
      "Available from                     Computer Electronics",
      "",
      "Not knowing all their products I can only tell you this",
      "Program will only produce the proper Autocad script file",
      "for Epson or compatible programs. Also I have no prompting",
      "for seting up color, which is available with the HI-REZ 9",
  };
  for (int i = 0; i < 8; ++i)
    if (i != 3) ExpectRow(9 + i, body[i], Cyan);
  std::string vendor = ScreenLine(12);
  EXPECT_EQ(vendor.substr(0, 39), std::string(39, ' '));
  EXPECT_NE(vendor.find("555-01"), std::string::npos);
  for (int row : {2, 8, 17, 18, 19, 20, 21, 22, 25}) ExpectRow(row, "", Cyan);
  ExpectRow(23, "Type Any Key To Continue...", Cyan);
  ExpectRow(24, "", Cyan);
  for (int row = 3; row <= 7; ++row) EXPECT_EQ(CellAttribute(row, 40), Cyan);
  EXPECT_EQ(ScreenContents().Foreground, 3);
  EXPECT_EQ(ScreenContents().Background, 0);
  EXPECT_FALSE(ScreenContents().CursorVisible);
  EXPECT_EQ(KeysWaiting(), 0u);
}

TEST_F(InfoScreensTest, AnyKeyEndsTheWaitAndOnlyOneIsTaken) {
  for (const std::string& key :
       {std::string("a"), Keys::Enter, Keys::Esc, Keys::F1, Keys::Down}) {
    ResetKeyboard();
    // The second key must survive. A named key such as F1 or Down has to be taken as one key, with
    // no part of it left in the queue.
    QueueKeys({key, "n"});
    ShowIntro();
    EXPECT_EQ(KeysWaiting(), 1u);
    EXPECT_EQ(PollKey(), "n");
  }
}

TEST_F(InfoScreensTest, IntroWaitsForAKey) {
  // With no key to come the wait ends only through the keyboard's
  // end-of-input error.
  EXPECT_THROW(ShowIntro(), RunTimeError);
  // The prompt is already on the screen when the wait fails, so it is written before the key is
  // read.
  EXPECT_EQ(ScreenLine(23), "  Type Any Key To Continue...");
}

TEST_F(InfoScreensTest, PauseWritesOverTheStatusScreen) {
  SetColors(7, 0);
  LocateCursor(5, 1);
  WriteText(" Total Found =  2", true);
  WriteText("status line six that is long enough to show", true);
  // Moves the cursor away and turns it on, so that the prompt's place on row 6 and the hidden
  // cursor can only come from PauseForKey.
  LocateCursor(1, 1, 1);
  QueueKeys({"q"});
  PauseForKey();
  EXPECT_EQ(ScreenLine(5), " Total Found =  2");
  // The prompt's 27 characters cover columns 3 to 29. The "st" before them and the rest of the
  // status line from column 30 stay, so nothing is cleared.
  EXPECT_EQ(ScreenLine(6), "stType Any Key To Continue...enough to show");
  EXPECT_EQ(CellAttribute(6, 3), Grey);
  EXPECT_FALSE(ScreenContents().CursorVisible);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(KeysWaiting(), 0u);
}

struct ClosingCase {
  float Count;
  std::string Line;
  int Attr;
};

// Zero of either sign gives the error line, while 1e-30 already counts as drawings, so the count
// must not be rounded before the test.
TEST_F(InfoScreensTest, ClosingScreen) {
  const ClosingCase cases[] = {
      {0.0f, "* ERROR *  No Drawings to Process !  * ERROR *", Red},
      {-0.0f, "* ERROR *  No Drawings to Process !  * ERROR *", Red},
      {1e-30f, "Enter  RX1 PRT  to start processing.", Grey},
      {2.0f, "Enter  RX1 PRT  to start processing.", Grey},
  };
  for (const ClosingCase& c : cases) {
    SCOPED_TRACE(c.Line + " " + std::to_string(c.Count));
    ResetScreen();
    // Cyan is set beforehand so that the grey line and the final colours 7 and 0 are shown to be
    // set by ShowClosing itself.
    SetColors(3, 0);
    ShowClosing(c.Count);
    ExpectTitleBar(19, " Instructions for Runplot ");
    ExpectRow(3, c.Line, c.Attr);
    ExpectIdentification(6);
    for (int row = 6; row <= 10; ++row) EXPECT_EQ(CellAttribute(row, 3), Cyan);
    ExpectRow(12, "Runplot , for Printing Autocad Drawings with", Cyan);
    ExpectRow(13, "High Resolution Printer Driver  (tm) AutoPRINT HI-REZ 9",
              Cyan);
    for (int row : {2, 4, 5, 11, 14, 20, 25}) EXPECT_EQ(ScreenLine(row), "");
    EXPECT_EQ(ScreenContents().Foreground, 7);
    EXPECT_EQ(ScreenContents().Background, 0);
    EXPECT_FALSE(ScreenContents().CursorVisible);
  }
}

TEST_F(InfoScreensTest, ClosingDoesNotWait) {
  QueueKeys({"k"});
  ShowClosing(0.0f);
  EXPECT_EQ(KeysWaiting(), 1u);
}

TEST_F(InfoScreensTest, IdentificationIsTheSameOnBothScreens) {
  QueueKeys({"x"});
  ShowIntro();
  std::string intro[5];
  // The rows are copied now because the closing screen replaces them. Rows 3 to 7 here are
  // compared with rows 6 to 10 there, by text only.
  for (int i = 0; i < 5; ++i) intro[i] = ScreenLine(3 + i);
  ShowClosing(0.0f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScreenLine(6 + i), intro[i]);
}

}  // namespace

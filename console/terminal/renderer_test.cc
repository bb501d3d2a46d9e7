#include "console/terminal/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/pc/cp437.h"
#include "testutil/dos_fixture.h"
#include "testutil/sgr_colours.h"

namespace {

// A small xterm: enough of the control sequences to replay what the
// renderer sends and see what a user would see.  Anything it does not
// know fails the test, so a stray control byte cannot go unnoticed.
struct EmulatedCell {
  char32_t Glyph = U' ';
  int Foreground = -1;
  int Background = -1;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
};

// Unknown input is collected in Errors instead of stopping the replay, so a test sees all
// complaints at once. Row and Column count from 0, while the control sequences and Screen.Row and
// Screen.Column count from 1.
struct Emulator {
  int Rows, Columns;
  std::vector<std::vector<EmulatedCell>> Grid;
  int Row = 0, Column = 0;
  // Set after a glyph lands in the last column: the cursor stays there and the wrap happens only
  // when another glyph follows.
  bool WrapPending = false;
  // The scroll region, both ends included and counted from 0.
  int Top = 0, Bottom;
  EmulatedCell PenCell;
  std::string Errors;
  // Line feeds that moved the region up, so that tests can tell a scroll from a redraw.
  int Scrolls = 0;
  // Back colour erase: clearing fills with the pen's background, else
  // with the terminal's default one.
  bool BackColorErase = true;

  Emulator(int rows, int columns)
      : Rows(rows),
        Columns(columns),
        Grid(rows, std::vector<EmulatedCell>(columns)),
        Bottom(rows - 1) {}

  // Only the background survives an erase. Bold, blink and reverse are dropped, so a reverse-video
  // blank cannot be made by clearing; it has to be written.
  EmulatedCell Blank() const {
    EmulatedCell blank;
    if (BackColorErase) blank.Background = PenCell.Background;
    return blank;
  }

  // Scrolls only on the region's bottom row. With Top 0 and Bottom 23, erasing row 0 moves row 24
  // up to index 23, and inserting the blank at 23 pushes it back to 24, so rows below the region
  // keep their place. Column is left alone.
  void LineFeed() {
    if (Row == Bottom) {
      Grid.erase(Grid.begin() + Top);
      Grid.insert(Grid.begin() + Bottom,
                  std::vector<EmulatedCell>(Columns, Blank()));
      ++Scrolls;
    } else if (Row < Rows - 1) {
      ++Row;
    }
  }

  // Carries out a wrap left over from the glyph before. In 80 columns a glyph at column 79 leaves
  // the cursor at 79 with the wrap pending; the next one goes to column 0 a row lower, which
  // scrolls if the first was on the bottom row.
  void Put(char32_t glyph) {
    if (WrapPending) {
      Column = 0;
      LineFeed();
      WrapPending = false;
    }
    EmulatedCell cell = PenCell;
    cell.Glyph = glyph;
    Grid[Row][Column] = cell;
    if (Column == Columns - 1)
      WrapPending = true;
    else
      ++Column;
  }

  void Sgr(const std::vector<int>& p) {
    // ESC [ m without a number arrives here as an empty list and means a full reset, as 0 does.
    if (p.empty()) PenCell = {};
    for (size_t i = 0; i < p.size(); ++i) {
      int n = p[i];
      // Colours are kept as terminal numbers: 31 gives 1, 97 gives 15, and 38;5;n gives n. Codes
      // outside this chain, 39 and 49 among them, count as errors.
      if (n == 0)
        PenCell = {};
      else if (n == 1)
        PenCell.Bold = true;
      else if (n == 5)
        PenCell.Blink = true;
      else if (n == 7)
        PenCell.Reverse = true;
      else if (n >= 30 && n <= 37)
        PenCell.Foreground = n - 30;
      else if (n >= 40 && n <= 47)
        PenCell.Background = n - 40;
      else if (n >= 90 && n <= 97)
        PenCell.Foreground = n - 90 + 8;
      else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        (n == 38 ? PenCell.Foreground : PenCell.Background) = p[i + 2];
        // Skips the 5 and the colour number, which would otherwise be read as blink and a further
        // code.
        i += 2;
      } else
        Errors += "sgr " + std::to_string(n) + ";";
    }
  }

  void Feed(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (b == '\r') {
        Column = 0, WrapPending = false, ++i;
      } else if (b == '\n') {
        LineFeed(), WrapPending = false, ++i;
      } else if (b == '\b') {
        if (Column > 0) --Column;
        WrapPending = false, ++i;
      } else if (b == 0x0E || b == 0x0F) {
        ++i;  // shift out and in: the character set, not the cells
      } else if (b < 0x20 || b == 0x7F) {
        Errors += "control " + std::to_string(b) + ";";
        ++i;
      } else {
        // Undecodable input is reported and passed over one byte at a time, so the loop moves on
        // and later text is still checked. A genuine U+FFFD counts as an error too.
        Utf8Char c = DecodeUtf8(bytes.substr(i));
        if (c.Length == 0 || c.Code == 0xFFFD) {
          Errors += "bad utf-8;";
          ++i;
          continue;
        }
        Put(c.Code);
        i += c.Length;
      }
    }
  }

  // Takes the index just after the ESC byte and returns the index after the whole sequence. The
  // error returns use the comma operator: the message is appended, then the index is returned. A
  // sequence cut off by the end of the frame is an error, as RenderFrame's result must be complete
  // in itself.
  size_t Escape(std::string_view bytes, size_t i) {
    if (i >= bytes.size()) return Errors += "cut escape;", i;
    if (bytes[i] == '(') return i + 2;  // character set choice
    if (bytes[i] == 'M') {              // reverse index: screen's cursor up
      // A reverse index on the top row would scroll the region down, which is not emulated, so it
      // is reported.
      if (Row == Top) Errors += "reverse scroll;";
      Row = std::max(Row - 1, 0), WrapPending = false;
      return i + 1;
    }
    if (bytes[i] != '[') return Errors += "escape;", i + 1;
    ++i;
    bool priv = i < bytes.size() && bytes[i] == '?';
    if (priv) ++i;
    std::vector<int> p;
    // -1 marks a parameter without digits. It is stored as 0 before a semicolon and dropped at the
    // end, so ";5H" gives 0 and 5, while "H" gives no parameters.
    int n = -1;
    std::string middle;
    while (i < bytes.size()) {
      char c = bytes[i];
      if (c >= '0' && c <= '9') {
        n = (n < 0 ? 0 : n * 10) + (c - '0');
      } else if (c == ';') {
        p.push_back(n < 0 ? 0 : n);
        n = -1;
      } else if (c == ' ') {
        middle += c;
      } else {
        break;
      }
      ++i;
    }
    if (n >= 0) p.push_back(n);
    if (i >= bytes.size()) return Errors += "cut csi;", i;
    char final = bytes[i];
    // Missing and zero parameters both take the default, so "H", "0;0H" and "1;1H" all go to the
    // top left.
    auto arg = [&](size_t k, int dflt) {
      return k < p.size() && p[k] > 0 ? p[k] : dflt;
    };
    WrapPending = false;
    if (priv || !middle.empty() || final == 'h' || final == 'l') {
      // modes and cursor styles do not change the cells
    } else if (final == 'H') {
      // Positions past the edge are clamped. On 25 x 80, "24;60H" gives row 23, column 59.
      Row = std::min(arg(0, 1), Rows) - 1,
      Column = std::min(arg(1, 1), Columns) - 1;
    } else if (final == 'r') {
      // Setting the region also homes the cursor, so a renderer that relied on its old position
      // afterwards would draw in the wrong place here.
      Top = arg(0, 1) - 1, Bottom = arg(1, Rows) - 1, Row = Column = 0;
    } else if (final == 'm') {
      Sgr(p);
    } else if (final == 'K') {
      for (int c = Column; c < Columns; ++c) Grid[Row][c] = Blank();
    } else if (final == 'J' && arg(0, 0) == 0) {
      for (int c = Column; c < Columns; ++c) Grid[Row][c] = Blank();
      for (int r = Row + 1; r < Rows; ++r)
        for (auto& cell : Grid[r]) cell = Blank();
    } else if (final == 'J' && arg(0, 0) == 2) {
      for (auto& row : Grid)
        for (auto& cell : row) cell = Blank();
    } else if (final == 'X') {
      // Erasing characters leaves the cursor where it is and stops at the right edge. Text that
      // follows without a move would land on the erased cells.
      for (int c = Column; c < std::min(Column + arg(0, 1), Columns); ++c)
        Grid[Row][c] = Blank();
    } else if (final == 'G') {
      Column = std::min(arg(0, 1), Columns) - 1;
    } else if (final == 'd') {
      Row = std::min(arg(0, 1), Rows) - 1;
    } else if (final == 'C') {
      Column = std::min(Column + arg(0, 1), Columns - 1);
    } else if (final == 'D') {
      Column = std::max(Column - arg(0, 1), 0);
    } else if (final == 'A') {
      Row = std::max(Row - arg(0, 1), 0);
    } else if (final == 'B') {
      Row = std::min(Row + arg(0, 1), Rows - 1);
    } else {
      Errors += std::string("csi ") + final + ";";
    }
    return i + 1;
  }
};

// The PC numbers have blue in bit 0 and red in bit 2, the terminal's the other way round: PC 1
// (blue) becomes 4, PC 3 (cyan) becomes 6, and 0, 2, 5 and 7 stay.
constexpr int PcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class RendererTest : public DosTest {
 public:
  void SetUp() override {
    DosTest::SetUp();
    UseTerminal("xterm-256color");
    Caps.Colors = 16;  // as the entry's 256 colours would give
  }

  // The terminfo entry's capabilities, in UTF-8, on a terminal whose
  // contents are unknown.
  void UseTerminal(const char* name) {
    ASSERT_TRUE(LoadTerminfoEntry(name));
    Caps = ReadTerminalCaps(name, CharsetNamed("UTF-8"));
    // A fresh state has Valid false, so the first frame clears and paints in full.
    Shown = std::make_unique<ShownState>();
  }

  // Renders the model, replays the bytes and returns them.
  std::string Frame() {
    std::string bytes = RenderFrame(*Shown, ScreenContents(), Caps);
    ScrollsDrawn();
    Term.Feed(bytes);
    return bytes;
  }

  // What the emulated terminal shows equals the model, cell by cell, on
  // its first rows (all that fit when rows is -1).
  void ExpectTerminalShowsModel(int rows = -1) {
    EXPECT_EQ(Term.Errors, "");
    if (rows < 0) rows = std::min(ScreenRows, Term.Rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < std::min(ScreenColumns, Term.Columns); ++c) {
        const Cell& cell = ScreenContents().Cells[r][c];
        const EmulatedCell& shown = Term.Grid[r][c];
        SCOPED_TRACE("row " + std::to_string(r + 1) + " column " +
                     std::to_string(c + 1));
        int background = PcToAnsi[(cell.Attr >> 4) & 7];
        bool defaultIsBlack = Caps.DefaultBackgroundBlack &&
                              !Caps.BackColorErase && background == 0;
        ASSERT_EQ(shown.Background, defaultIsBlack ? -1 : background);
        bool blank = cell.Char == ' ' || cell.Char == 0 || cell.Char == 0xFF;
        if (blank && (shown.Glyph == U' ' || shown.Glyph == U'\u00A0'))
          continue;
        ASSERT_EQ(shown.Glyph, Cp437ToUnicode(cell.Char));
        int fg = cell.Attr & 15;
        // Eight colours: bright ones in bold.
        bool sixteen = Caps.Colors >= 16;
        ASSERT_EQ(shown.Foreground,
                  PcToAnsi[fg & 7] + (sixteen && fg >= 8 ? 8 : 0));
        if (!sixteen) {
          ASSERT_EQ(shown.Bold, fg >= 8);
        }
        ASSERT_EQ(shown.Blink, (cell.Attr & 0x80) != 0);
      }
  }

  TerminalCaps Caps;
  std::unique_ptr<ShownState> Shown;
  // A test with another window size must change both this and the Rows and Columns in Shown.
  Emulator Term{25, 80};
};

// Bright white on blue, with the alphabet shifted by one letter a row: row 1 starts with B, row 2
// with C. Neighbouring rows differ in every column, so a missing or extra scroll shows up at once.
// Row 25 stays blank.
void FillScreen() {
  SetColors(15, 1);
  ClearScreen();
  for (int row = 1; row <= 24; ++row) {
    LocateCursor(row, 1);
    std::string text;
    for (int c = 0; c < 80; ++c)
      text += static_cast<char>('A' + (row + c) % 26);
    WriteText(text, false);
  }
}

TEST_F(RendererTest, FirstFrameAndEditsShowTheModel) {
  SetColors(0, 15);
  ClearScreen();
  WriteText("\xD5\xCD\xCD title \xCD\xB8", false);
  SetColors(7, 0);
  LocateCursor(3, 1);
  WriteText("grey text", true);
  SetColors(20, 3);  // blinking red on cyan
  WriteText("blink", false);
  LocateCursor(25, 70, 1, 7);
  WriteText("row 25", false);
  Frame();
  ExpectTerminalShowsModel();

  SetColors(14, 0);
  LocateCursor(3, 3);
  WriteText("EY", false);
  LocateCursor(10, 79);
  WriteText("wrap", true);
  Frame();
  ExpectTerminalShowsModel();
  EXPECT_EQ(Term.Row + 1, ScreenContents().Row);
  EXPECT_EQ(Term.Column + 1, ScreenContents().Column);
}

TEST_F(RendererTest, TypingOneCharacterIntoAFullScreenIsCheap) {
  FillScreen();
  LocateCursor(12, 40, 1, 7);
  Frame();
  WriteText("z", false);
  std::string bytes = Frame();
  // Room for a move, the letter and little else: redrawing even one row of 80 cells would exceed
  // it.
  EXPECT_LT(bytes.size(), 40u) << bytes;
  ExpectTerminalShowsModel();
  // Nothing changed: nothing is written.
  EXPECT_EQ(Frame(), "");
}

TEST_F(RendererTest, WindowScrollUsesTheScrollRegion) {
  FillScreen();
  // Row 25 lies outside the scrolling window, so this text must stay put when rows 1 to 24 move
  // up.
  LocateCursor(25, 1);
  WriteText("status line", false);
  LocateCursor(24, 1);
  Frame();
  WriteText("", true);
  WriteText("a new line at the bottom", false);
  std::string bytes = Frame();
  // Rows 0 to 23 are the window's 24 rows. The size limit then rules out a scroll followed by a
  // full repaint.
  EXPECT_NE(bytes.find(Param(Caps.ScrollRegion, 0, 23)), std::string::npos);
  EXPECT_LT(bytes.size(), 100u);
  EXPECT_EQ(Term.Scrolls, 1);
  ExpectTerminalShowsModel();
}

// The region stays on the window's rows after a scroll: the next scroll
// is one line feed with the new line's text, the cursor is known after
// it, and no move down from the region's last row may scroll it.
TEST_F(RendererTest, AScrollAfterAScrollIsALineFeed) {
  FillScreen();
  LocateCursor(25, 1);
  WriteText("status line", false);
  LocateCursor(24, 8, CursorShown);
  Frame();
  for (const char* line : {"D25", "D26", "D27"}) {
    ScrollWindow();
    LocateCursor(24, 1);
    WriteText(line, false);
    LocateCursor(24, 8);
    std::string bytes = Frame();
    if (line[2] != '5') {
      EXPECT_EQ(bytes, "\n\r" + std::string(line) + "\x1b[8G");
    }
    ExpectTerminalShowsModel();
    EXPECT_EQ(Term.Row, 23);
    EXPECT_EQ(Term.Column, 7);
  }
  EXPECT_EQ(Term.Scrolls, 3);
  // Down to the status row, then a change there.
  LocateCursor(25, 8);
  WriteText("x", false);
  Frame();
  EXPECT_EQ(Term.Scrolls, 3);
  ExpectTerminalShowsModel();
}

TEST_F(RendererTest, SeveralScrollsInOneFrame) {
  FillScreen();
  Frame();
  LocateCursor(24, 1);
  // Each line end on row 24 scrolls the window once, so the model has moved five rows by the time
  // of the single frame.
  for (int i = 0; i < 5; ++i) WriteText("line " + std::to_string(i), true);
  Frame();
  EXPECT_EQ(Term.Scrolls, 5);
  ExpectTerminalShowsModel();
}

TEST_F(RendererTest, ControlCodesInCellsAreDrawnAsGlyphs) {
  Frame();
  LocateCursor(5, 1);
  // Codes that would clear the screen, ring the bell or move the cursor if sent as they are. The
  // renderer must send their glyphs: the ESC cell becomes a left arrow, and the "[2J" after it is
  // plain text.
  WriteGlyphs(std::string("\x1b[2J\x07\x0d\x0a\x7f\x9b", 9));
  std::string bytes = Frame();
  EXPECT_NE(bytes.find("\xE2\x86\x90[2J"), std::string::npos);  // U+2190
  // Carriage return and line feed are ruled out as well, even as cursor moves, since this frame
  // has no scroll to make.
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == 0x1B || b >= 0x20) << static_cast<int>(b);
  }
  ExpectTerminalShowsModel();
}

TEST_F(RendererTest, WithoutUtf8BoxesUseTheLineDrawingSet) {
  Caps = ReadTerminalCaps("xterm-256color", CharsetNamed("ANSI_X3.4-1968"));
  LocateCursor(1, 1);
  WriteText("\xD5\xCD\xB8 \x82t\xE9", false);
  std::string bytes = RenderFrame(*Shown, ScreenContents(), Caps);
  EXPECT_NE(bytes.find(Caps.AcsOn + "lqk"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(Caps.AcsOff + "etT"), std::string::npos);
  for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(RendererTest, BrightColoursAreBoldOnAnEightColourTerminal) {
  Caps.Colors = 8;
  SetColors(15, 0);
  LocateCursor(1, 1);
  WriteText("x", false);
  std::string bytes = RenderFrame(*Shown, ScreenContents(), Caps);
  EXPECT_NE(bytes.find(Caps.Bold), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[97m"), std::string::npos);
  Caps.Colors = 16;
  Shown = std::make_unique<ShownState>();
  bytes = RenderFrame(*Shown, ScreenContents(), Caps);
  EXPECT_NE(bytes.find("\x1b[97m"), std::string::npos);
}

TEST_F(RendererTest, TheThreeCursorShapesLookDifferent) {
  std::vector<std::string> styles;
  // Pairs of start and stop scan line, one for each look the renderer tells apart.
  for (auto [start, stop] : {std::pair{7, 7}, {7, 1}, {4, 7}}) {
    LocateCursor(std::nullopt, std::nullopt, 1, start, stop);
    std::string bytes = Frame();
    size_t at = bytes.find(" q");
    ASSERT_NE(at, std::string::npos) << bytes;
    // The style sequence is ESC [ n space q, so this takes the digit and the space before the q.
    styles.push_back(bytes.substr(at - 1, 2));
  }
  EXPECT_NE(styles[0], styles[1]);
  EXPECT_NE(styles[1], styles[2]);
  EXPECT_NE(styles[0], styles[2]);
  EXPECT_TRUE(Shown->StyleChanged);
}

TEST_F(RendererTest, LinuxConsoleCursorSizes) {
  // On the Linux console the size goes out as ESC [ ? n c, in place of the style sequence that
  // ends in q.
  Caps.LinuxConsole = true;
  LocateCursor(std::nullopt, std::nullopt, 1, 7, 1);
  EXPECT_NE(Frame().find("\x1b[?6c"), std::string::npos);
  LocateCursor(std::nullopt, std::nullopt, 1, 4, 7);
  EXPECT_NE(Frame().find("\x1b[?4c"), std::string::npos);
}

TEST_F(RendererTest, HiddenAndShownCursor) {
  EXPECT_NE(Frame().find(Caps.CursorHidden), std::string::npos);
  LocateCursor(5, 80, 1);
  EXPECT_NE(Frame().find(Caps.CursorNormal), std::string::npos);
  // After a character in column 80 the cursor shows in column 80.
  LocateCursor(7, 80);
  WriteText("x", false);
  Frame();
  EXPECT_EQ(Term.Row, 6);
  EXPECT_EQ(Term.Column, 79);
}

// The window's last row, as text.
std::u32string RowText(const Emulator& term, int row) {
  std::u32string text;
  for (const EmulatedCell& cell : term.Grid[row]) text += cell.Glyph;
  return text;
}

// A window below 80 x 24 shows the part of the model that fits above a
// notice of the size needed on its last row, and never scrolls it away.
TEST_F(RendererTest, SmallerTerminalIsClippedAboveTheSizeNotice) {
  // The notice shrinks with the width: the long form takes 34 characters and fits 40 columns,
  // "Needs 80 x 24" takes 13 and fits 20, and in 6 columns it is cut to 5 with the last column
  // blank. One row or column too few is enough to bring it up, as 23 x 80 and 30 x 79 show.
  const struct {
    int Rows, Columns;
    std::u32string Notice;
  } cases[] = {
      {10, 40, U"Window needs 80 x 24 (now 40 x 10)"},
      {24, 60, U"Window needs 80 x 24 (now 60 x 24)"},
      {23, 80, U"Window needs 80 x 24 (now 80 x 23)"},
      {30, 79, U"Window needs 80 x 24 (now 79 x 30)"},
      {5, 20, U"Needs 80 x 24"},
      {3, 6, U"80 x "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Columns) + " x " + std::to_string(c.Rows));
    Shown = std::make_unique<ShownState>();
    Shown->Rows = c.Rows;
    Shown->Columns = c.Columns;
    Term = Emulator(c.Rows, c.Columns);
    FillScreen();
    LocateCursor(24, 60, 1);
    Frame();
    // The last row belongs to the notice. With 10 rows the model gets 9; with 30 it gets all 25.
    const int modelRows = std::min(ScreenRows, c.Rows - 1);
    ExpectTerminalShowsModel(modelRows);
    // A cursor below the visible part is held on the last row above the notice: index 8 in a
    // window of 10 rows, index 23 in one of 30.
    EXPECT_EQ(Term.Row, std::min(24, c.Rows - 1) - 1) << "above the notice";
    LocateCursor(24, 1);
    // Scrolls the model's window. The terminal must redraw instead, because its own scroll could
    // carry the notice along.
    WriteText("", true);
    LocateCursor(1, 1);
    WriteText("changed", false);
    Frame();
    EXPECT_EQ(Term.Scrolls, 0);
    ExpectTerminalShowsModel(modelRows);
    std::u32string last = RowText(Term, c.Rows - 1);
    EXPECT_EQ(last.substr(0, c.Notice.size()), c.Notice);
    EXPECT_EQ(last.substr(c.Notice.size()),
              std::u32string(c.Columns - c.Notice.size(), U' '));
    EXPECT_EQ(Term.Grid[c.Rows - 1][0].Background, 7);
  }
}

TEST_F(RendererTest, A24RowTerminalShowsTheTextWindowWithoutANotice) {
  // One row short of the model, but the 24-row text window fits, so the last row shows text and
  // the terminal may scroll.
  Shown->Rows = 24;
  Term = Emulator(24, 80);
  FillScreen();
  LocateCursor(24, 10, 1);
  Frame();
  LocateCursor(24, 1);
  WriteText("scrolled", true);
  Frame();
  EXPECT_EQ(Term.Scrolls, 1);
  ExpectTerminalShowsModel(24);
  EXPECT_EQ(Term.Row, 23);
}

TEST_F(RendererTest, LargerTerminalShowsTheModelTopLeft) {
  Shown->Rows = 40;
  Shown->Columns = 120;
  Term = Emulator(40, 120);
  FillScreen();
  Frame();
  LocateCursor(24, 1);
  WriteText("", true);
  Frame();
  ExpectTerminalShowsModel();
  // Outside the 25 x 80 model the larger window must stay blank, after the scroll too.
  EXPECT_EQ(Term.Grid[30][0].Glyph, U' ');
  EXPECT_EQ(Term.Grid[0][100].Glyph, U' ');
}

TEST_F(RendererTest, InvalidStateRepaintsInFull) {
  FillScreen();
  Frame();
  Term = Emulator(25, 80);  // the terminal forgot everything
  // Shown still records every cell as drawn, so without this the frame would find nothing to do
  // and leave the terminal empty.
  Shown->Valid = false;
  Frame();
  ExpectTerminalShowsModel();
}

TEST_F(RendererTest, ClearingMostOfTheScreenErasesBelow) {
  FillScreen();
  Frame();
  SetColors(7, 0);
  ClearScreen();
  LocateCursor(1, 1);
  WriteText("title", false);
  std::string bytes = Frame();
  // Every cell changes from blue to black. One erase to the end of the screen covers the blank
  // rest, and the size limit rules out clearing row by row.
  EXPECT_NE(bytes.find(Caps.ClearToScreenEnd), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 60u) << bytes;
  ExpectTerminalShowsModel();
}

TEST_F(RendererTest, BlanksInsideARowAreErasedNotWritten) {
  FillScreen();
  Frame();
  LocateCursor(5, 10);
  WriteText(std::string(50, ' '), false);
  std::string bytes = Frame();
  // The blanks cover columns 10 to 59 and letters follow from column 60, so erasing to the line's
  // end would destroy text.
  EXPECT_NE(bytes.find(Param(Caps.EraseChars, 50)), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 30u) << bytes;
  ExpectTerminalShowsModel();
}

TEST_F(RendererTest, BlanksKeepTheForegroundAlreadySet) {
  Frame();
  LocateCursor(2, 1);
  SetColors(14, 0);
  WriteText("A", false);
  SetColors(3, 0);
  WriteText("  ", false);
  SetColors(14, 0);
  WriteText("B", false);
  std::string bytes = Frame();
  // Colour 3 would be sent as 36. It applies to blanks alone, where it cannot be seen, so both
  // letters and the gap go out with one pen.
  EXPECT_EQ(bytes.find("\x1b[36m"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("A  B"), std::string::npos) << bytes;
  ExpectTerminalShowsModel();
}

// A list beside a box of another look, as the editor shows it: each
// look is set once, the list's last, so that typing on goes on in it.
TEST_F(RendererTest, TwoLooksSideBySideAreDrawnOneLookAtATime) {
  Frame();
  for (int row = 1; row <= 24; ++row) {
    SetColors(15, 0);
    LocateCursor(row, 1);
    WriteText("D" + std::to_string(10 + row), false);
    // The box covers ten rows only; below it the list stands alone.
    if (row > 10) continue;
    SetColors(0, 3);
    LocateCursor(row, 30);
    WriteText(" F" + std::to_string(row) + "   KEY" + std::string(12, ' '),
              false);
  }
  LocateCursor(1, 4);
  std::string bytes = Frame();
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = bytes.find(part); at != std::string::npos;
         at = bytes.find(part, at + 1))
      ++n;
    return n;
  };
  // Drawing row by row would switch between the two looks ten times. One cyan background and one
  // bright white mean that each look was finished before the next began.
  EXPECT_EQ(count("\x1b[46m"), 1u) << bytes;
  EXPECT_EQ(count("\x1b[97m"), 1u) << bytes;
  ExpectTerminalShowsModel();
  // The list's pen is still set: a move and the letter.
  SetColors(15, 0);
  WriteText("X", false);
  std::string typed = Frame();
  // Each colour or attribute sequence ends in m, so its absence shows that the pen was reused. The
  // X comes last because the cursor is then already in place.
  EXPECT_EQ(typed.find('m'), std::string::npos) << typed;
  EXPECT_EQ(typed.back(), 'X');
}

// Screens of text, blank runs and colour blocks in every mix, one after
// another: whichever of erase-below, erase-characters, erase-line or
// writing the renderer picks, the terminal must end up showing the model.
void RandomScreens(RendererTest& test) {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % range;
  };
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (next(4) == 0) {
      SetColors(static_cast<int>(next(16)), static_cast<int>(next(8)));
      ClearScreen();
    }
    for (int edit = static_cast<int>(next(12)); edit >= 0; --edit) {
      SetColors(static_cast<int>(next(32)), static_cast<int>(next(8)));
      LocateCursor(static_cast<int>(next(25)) + 1,
                   static_cast<int>(next(80)) + 1);
      std::string text(next(120), ' ');
      if (next(2))
        for (char& c : text)
          if (next(3)) c = static_cast<char>('a' + next(26));
      if (ScreenContents().Row == 25)
        text.resize(
            std::min<size_t>(text.size(), 81 - ScreenContents().Column - 1));
      WriteGlyphs(text);
    }
    if (next(5) == 0) {
      LocateCursor(24, 1);
      WriteText("", true);
    }
    LocateCursor(static_cast<int>(next(25)) + 1, static_cast<int>(next(80)) + 1,
                 static_cast<int>(next(2)));
    test.Frame();
    test.ExpectTerminalShowsModel();
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST_F(RendererTest, RandomScreensShowTheModel) { RandomScreens(*this); }

// screen's entry has no bce: cleared cells take the default background.
class NoBceRendererTest : public RendererTest {
 protected:
  // Bypasses RendererTest::SetUp, so the colour count stays as read from the entry. The emulator
  // must give up back colour erase together with the capabilities, or cleared cells would show
  // colours that such a terminal does not give.
  void SetUp() override {
    DosTest::SetUp();
    UseTerminal("screen");
    ASSERT_FALSE(Caps.BackColorErase);
    Term.BackColorErase = false;
  }

  // Text over a black screen, then blanks over the ends of two rows.
  std::string BlanksOverText() {
    SetColors(7, 0);
    ClearScreen();
    for (int row = 1; row <= 24; ++row) {
      LocateCursor(row, 1);
      WriteText(std::string(80, 'x'), false);
    }
    Frame();
    LocateCursor(5, 10);
    // Columns 10 to 80, thus up to the row's end, where erasing the line would be the short way.
    WriteText(std::string(71, ' '), false);
    LocateCursor(7, 1);
    WriteText(std::string(80, ' '), false);
    return Frame();
  }
};

TEST_F(NoBceRendererTest, UnknownBackgroundPaintsBlackBlanks) {
  std::string bytes = BlanksOverText();
  EXPECT_EQ(bytes.find(Caps.ClearToLineEnd), std::string::npos);
  // The 71 and 80 blanks make 151 that have to be written out, as clearing would show a background
  // nobody knows.
  EXPECT_GT(bytes.size(), 150u);
  ExpectTerminalShowsModel();
}

TEST_F(NoBceRendererTest, BlackDefaultBackgroundErasesBlack) {
  Caps.DefaultBackgroundBlack = true;
  std::string bytes = BlanksOverText();
  EXPECT_NE(bytes.find(Caps.ClearToLineEnd), std::string::npos) << bytes;
  // With black as the known default, two moves and two erases do for the same 151 cells.
  EXPECT_LT(bytes.size(), 30u) << bytes;
  ExpectTerminalShowsModel();
}

TEST_F(NoBceRendererTest, RandomScreensWithUnknownBackground) {
  RandomScreens(*this);
}

TEST_F(NoBceRendererTest, RandomScreensWithBlackBackground) {
  Caps.DefaultBackgroundBlack = true;
  RandomScreens(*this);
}

// The glyphs of an 8-bit locale's set go out as its bytes; what the set
// lacks falls back to line drawing and ASCII, and no byte 128..159 (C1
// controls to such a terminal) is ever written.
TEST_F(RendererTest, EightBitLocaleShowsTheGlyphsItsSetHas) {
  Caps = ReadTerminalCaps("xterm-256color", CharsetNamed("ISO-8859-1"));
  LocateCursor(1, 1);
  WriteText("\x82\x84\xE1\xF8 \xCD\x01", false);
  std::string bytes = RenderFrame(*Shown, ScreenContents(), Caps);
  EXPECT_NE(
      bytes.find("\xE9\xE4\xDF\xB0 " + Caps.AcsOn + "q" + Caps.AcsOff + "?"),
      std::string::npos)
      << bytes;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    EXPECT_FALSE(b >= 0x80 && b < 0xA0) << static_cast<int>(b);
  }
}

// NO_COLOR: the monochrome forms on a colour terminal, with bce.  A
// reverse-video row stays reverse to its end: clearing would drop it.
TEST_F(RendererTest, NoColorDrawsBoldAndReverseOnly) {
  Caps = ReadTerminalCaps("xterm-256color", CharsetNamed("UTF-8"), true);
  SetColors(15, 1);
  ClearScreen();
  SetColors(0, 3);
  LocateCursor(2, 1);
  WriteText("F1" + std::string(78, ' '), false);
  SetColors(15, 0);
  LocateCursor(3, 1);
  WriteText("bright", false);
  std::string bytes = Frame();
  EXPECT_EQ(ColourParameters(bytes), "") << bytes;
  EXPECT_EQ(Term.Errors, "");
  // Every column is looked at because a cleared cell would have lost its reverse. White on blue
  // counts as a light background here, so the untouched blanks of row 1 are reversed as well.
  for (int column = 0; column < 80; ++column) {
    EXPECT_TRUE(Term.Grid[0][column].Reverse) << column;
    EXPECT_TRUE(Term.Grid[1][column].Reverse) << column;
  }
  EXPECT_FALSE(Term.Grid[2][0].Reverse);
  EXPECT_TRUE(Term.Grid[2][0].Bold);
  EXPECT_EQ(Term.Grid[2][0].Foreground, -1);
}

// Without colours, light backgrounds are shown in reverse video: the
// title bars (0 on 15) and the editor's key legend (0 on 3); grey on
// black text and bright white on black are not.
TEST_F(RendererTest, MonochromeTerminalShowsLightBackgroundsReversed) {
  // An entry with reverse video and bold but no colours, as vt100's.
  Caps.Colors = 0;
  // The strings go along with the colour count, as an entry without colours has none of them. The
  // check on Reverse keeps the test from running on an entry that could not show the difference.
  Caps.Foreground.clear();
  Caps.Background.clear();
  Caps.ForegroundPc.clear();
  Caps.BackgroundPc.clear();
  ASSERT_FALSE(Caps.Reverse.empty());
  struct Case {
    int Foreground, Background;
    bool Reverse;
  } cases[] = {{0, 15, true}, {0, 3, true}, {7, 0, false}, {15, 0, false}};
  int row = 1;
  for (const Case& c : cases) {
    SetColors(c.Foreground, c.Background);
    LocateCursor(row++, 1);
    WriteText("Title", false);
  }
  Frame();
  EXPECT_EQ(Term.Errors, "");
  for (int r = 0; r < 4; ++r) {
    for (int column = 0; column < 5; ++column) {
      const EmulatedCell& cell = Term.Grid[r][column];
      EXPECT_EQ(cell.Reverse, cases[r].Reverse)
          << "row " << r + 1 << " column " << column + 1;
      EXPECT_EQ(cell.Glyph, static_cast<char32_t>("Title"[column]));
      // No colour reaches a terminal that has none.
      EXPECT_EQ(cell.Foreground, -1);
      EXPECT_EQ(cell.Background, -1);
    }
  }
  // The blank cells after the text are plain.
  EXPECT_FALSE(Term.Grid[2][5].Reverse);
}

// Code 255 looks like a blank, so it is trimmed like one.
TEST(PlainScreenText, CodesZeroAnd255CountAsBlanks) {
  ResetScreen();
  LocateCursor(2, 1);
  WriteGlyphs(std::string("ab\xFF\xFF\x00\xFF", 6));
  LocateCursor(4, 1);
  WriteGlyphs(std::string(80, '\xFF'));
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("UTF-8")), "\nab\n");
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("ANSI_X3.4-1968")),
            "\nab\n");
  EXPECT_EQ(LastDrawnRow(ScreenContents()), 2);
  // A 255 inside a row stays, as a blank.
  LocateCursor(2, 3);
  WriteGlyphs(
      "\xFF"
      "c");
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("UTF-8")),
            "\nab c\n");
}

TEST(PlainScreenText, InAnEightBitLocaleItsOwnGlyphs) {
  ResetScreen();
  LocateCursor(1, 1);
  WriteGlyphs("\x82t\xE9 \xCD\xFF");
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("ISO-8859-1")),
            "\xE9tT =\n");
}

TEST(PlainScreenText, RowsWithoutTrailingBlanks) {
  ResetScreen();
  LocateCursor(1, 1);
  WriteText("\xD5\xCD\xB8 title   ", false);
  LocateCursor(3, 5);
  WriteGlyphs(std::string("\x1b\x00x", 3));
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("UTF-8")),
            "\xE2\x95\x92\xE2\x95\x90\xE2\x95\x95 title\n\n"
            "    \xE2\x86\x90 x\n");
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("ANSI_X3.4-1968")),
            "+=+ title\n\n    < x\n");
  EXPECT_EQ(LastDrawnRow(ScreenContents()), 3);
  ResetScreen();
  EXPECT_EQ(PlainScreenText(ScreenContents(), CharsetNamed("UTF-8")), "");
  EXPECT_EQ(LastDrawnRow(ScreenContents()), 0);
}

}  // namespace

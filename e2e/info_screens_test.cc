/*
 * Brings the program up to its intro screen in a tmux pane, captures the rows with their SGR
 * sequences and compares text and colours. ParseRow cuts a row into cells, and ApplySgr changes
 * the pen that ParseRow copies into each cell. The capture must come before the key that ends the
 * intro.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "e2e/stage_waits.h"
#include "e2e/tmux_harness.h"

namespace {

// One cell of a captured row: its UTF-8 character and the colours that
// the SGR sequences of `capture-pane -e` gave it (-1: the default).
struct ShownCell {
  std::string Glyph;
  int Foreground = -1;
  int Background = -1;
};

// Reads a colour of the SGR forms 30-37, 90-97 (bright: +8) and 38;5;n.
void ApplySgr(const std::vector<int>& params, ShownCell& pen) {
  for (size_t i = 0; i < params.size(); ++i) {
    int p = params[i];
    if (p == 0) {
      pen.Foreground = pen.Background = -1;
    } else if (p >= 30 && p <= 37) {
      pen.Foreground = p - 30;
    } else if (p >= 90 && p <= 97) {
      pen.Foreground = p - 90 + 8;
    } else if (p == 39) {
      pen.Foreground = -1;
    } else if (p >= 40 && p <= 47) {
      pen.Background = p - 40;
    } else if (p >= 100 && p <= 107) {
      pen.Background = p - 100 + 8;
    } else if (p == 49) {
      pen.Background = -1;
    } else if ((p == 38 || p == 48) && i + 2 < params.size() &&
               params[i + 1] == 5) {
      (p == 38 ? pen.Foreground : pen.Background) = params[i + 2];
      // Skips the 5 and the colour number, which would otherwise be read as codes of their own: in
      // 38;5;31 the 31 would then set the foreground to 1.
      i += 2;
    }
  }
}

std::vector<ShownCell> ParseRow(const std::string& line) {
  std::vector<ShownCell> cells;
  // The pen starts at the default colours for each row, so colours set in an earlier row do not
  // carry over.
  ShownCell pen;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      size_t end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
      // A sequence without a final letter ends the row; one that ends in a letter other than m is
      // skipped and adds no cell.
      if (end == std::string::npos) break;
      if (line[end] == 'm') {
        std::vector<int> params;
        std::string body = line.substr(i + 2, end - i - 2);
        if (body.empty()) params.push_back(0);
        // The <= keeps an empty last parameter, which atoi turns into 0: "31;" gives 31 and 0, so
        // the pen ends at the default.
        for (size_t start = 0; start <= body.size();) {
          size_t semi = body.find_first_of(";:", start);
          if (semi == std::string::npos) semi = body.size();
          params.push_back(std::atoi(body.substr(start, semi - start).c_str()));
          start = semi + 1;
        }
        ApplySgr(params, pen);
      }
      i = end + 1;
      continue;
    }
    size_t length = 1;
    unsigned char lead = static_cast<unsigned char>(line[i]);
    // The lead byte gives the character's length: ═ starts with 0xE2 and takes three bytes, yet it
    // becomes one cell, so cells can be indexed by column.
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    ShownCell cell = pen;
    cell.Glyph = line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

// The text of a row from its parsed cells, trailing blanks cut.
std::string Text(const std::vector<ShownCell>& cells) {
  std::string text;
  for (const ShownCell& cell : cells) text += cell.Glyph;
  // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool IsBlack(int colour) { return colour == -1 || colour == 0; }

// Every non-blank cell of the row from column 3 is cyan on black.
void ExpectCyanText(const std::vector<ShownCell>& cells, int row) {
  for (size_t column = 0; column < cells.size(); ++column) {
    if (cells[column].Glyph == " ") continue;
    EXPECT_GE(column, 2u) << "row " << row;
    // The PC's cyan (3) is colour 6 in the terminal's ANSI order.
    EXPECT_EQ(cells[column].Foreground, 6)
        << "row " << row << " column " << column + 1;
    EXPECT_TRUE(IsBlack(cells[column].Background))
        << "row " << row << " column " << column + 1;
  }
}

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(InfoScreensE2E, IntroScreenRowsAndColours) {
  RunOptions options;
  ScratchFolder scratch(MakeDemoCopy());
  options.WorkingDir = scratch.Path;
  TmuxRun run = StartRun(options);
  ASSERT_TRUE(WaitForIntro(run));
  WaitForQuiet(run);

  std::vector<std::string> rows = CaptureWithColours(run);
  ASSERT_GE(rows.size(), 23u);
  std::vector<std::vector<ShownCell>> cells;
  for (const std::string& row : rows) cells.push_back(ParseRow(row));

  // 1 + 13 + 42 + 13 + 1 characters make the 70 columns whose colours are checked below.
  const std::string bar = "╒" + Repeat("═", 13) +
                          " Runplot for use with AutoPRINT  HI-REZ 9 " +
                          Repeat("═", 13) + "╕";
  EXPECT_EQ(Text(cells[0]), bar);
  ASSERT_GE(cells[0].size(), 70u);
  for (size_t column = 0; column < 70; ++column) {
    // The bar is black on white, and the black must be set outright: a default foreground, -1,
    // would fail.
    EXPECT_EQ(cells[0][column].Foreground, 0) << column + 1;
    EXPECT_EQ(cells[0][column].Background, 7) << column + 1;
  }

  EXPECT_EQ(Text(cells[2]).substr(0, 15), "  Runplot 1.0  ");
  // Text cuts trailing blanks, so 39 of them come back only when something stands further right in
  // the row.
  for (int row = 4; row <= 7; ++row)
    EXPECT_EQ(Text(cells[row - 1]).substr(0, 39), std::string(39, ' ')) << row;
  const std::pair<int, std::string> body[] = {
      {9, "Runplot , for Printing Autocad Drawings with"},
      {10, "High Resolution Printer Driver  (tm) AutoPRINT HI-REZ 9"},
      {11, "Available from                     Computer Electronics"},
      {13, "Not knowing all their products I can only tell you this"},
      {14, "Program will only produce the proper Autocad script file"},
      {15, "for Epson or compatible programs. Also I have no prompting"},
      {16, "for seting up color, which is available with the HI-REZ 9"},
      {23, "Type Any Key To Continue..."},
  };
  for (const auto& [row, text] : body)
    EXPECT_EQ(Text(cells[row - 1]), "  " + text) << row;
  EXPECT_NE(Text(cells[11]).find("555-01"), std::string::npos);
  for (int row : {2, 8, 17, 18, 19, 20, 21, 22, 24})
    EXPECT_EQ(Text(cells[row - 1]), "") << row;
  for (int row = 2; row <= 23; ++row) ExpectCyanText(cells[row - 1], row);
  EXPECT_FALSE(Cursor(run).Visible);

  // Any key, here a function key, ends the wait.
  SendKeys(run, {"F5"});
  bool left = false;
  // Looks up to 50 times, 100 ms apart, so for about five seconds; a capture of 22 rows or fewer
  // does not count as having left.
  for (int i = 0; i < 50 && !left; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> now = Capture(run);
    left = now.size() > 22 &&
           now[22].find(ScreenMark::AnyKey) == std::string::npos;
  }
  // An ASSERT here would return from the test before StopRun.
  EXPECT_TRUE(left) << "the intro did not end on a key";
  StopRun(run);
}

}  // namespace

// Replays a frame log through ncurses, the reference for how few bytes a
// well-kept terminal library writes for the same frames.  A measuring
// stick for the benchmark, not part of the program.
#include <clocale>
#include <cstdio>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "bench/frame_sync.h"
#include "console/pc/cp437.h"
#include "console/terminal/frame_log.h"

namespace {

// PC colour numbers to curses colour numbers (the PC has blue at 1, curses
// at 4), bright colours 8..15 above them.
short CursesColour(int pc) {
  static const short base[8] = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(base[pc & 7] + (pc & 8));
}

// Puts the whole model into curses' screen and refreshes.
void DrawModel(const ScreenModel& model, bool bright) {
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell& cell = model.Cells[row][column];
      int fg = cell.Attr & 15, bg = (cell.Attr >> 4) & 7;
      // setcchar takes the pair as its own argument: a COLOR_PAIR() in
      // the attributes would be overwritten by it.
      short pair = static_cast<short>(1 + fg * 8 + bg);
      attr_t attrs = A_NORMAL;
      if (!bright && (fg & 8)) attrs |= A_BOLD;
      if (cell.Attr & 0x80) attrs |= A_BLINK;
      wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Char)), 0};
      cchar_t wide;
      setcchar(&wide, glyph, attrs, pair, nullptr);
      mvadd_wch(row, column, &wide);
    }
  curs_set(model.CursorVisible ? 1 : 0);
  move(model.Row - 1, model.Column - 1);
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::setlocale(LC_ALL, "C.UTF-8");
  std::vector<FrameRecord> frames = ReadFrameLog(argv[1]);
  newterm(nullptr, stdout, stdin);
  raw();
  noecho();
  idlok(stdscr, TRUE);
  start_color();
  // Every cell is drawn with an explicit pair, so the terminal's own
  // default colours are never relied on; letting pair 0 be those
  // defaults only spares ncurses re-sending white on black each time it
  // resets the rendition at the end of a refresh.
  use_default_colors();
  bool bright = COLORS >= 16;
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      init_pair(static_cast<short>(1 + fg * 8 + bg),
                bright ? CursesColour(fg) : CursesColour(fg & 7),
                CursesColour(bg));
  // Start-up, not counted: as in the program's own replay, the screen
  // first shows the blank start-up model, so that both replays begin
  // from the same known contents.
  DrawModel(ScreenModel{}, bright);
  FrameDone();
  for (const FrameRecord& frame : frames) {
    DrawModel(frame.Model, bright);
    FrameDone();
  }
  endwin();
  return 0;
}

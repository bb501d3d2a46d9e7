// Replays a frame log through ncurses, the reference for how few bytes a
// well-kept terminal library writes for the same frames.  A measuring
// stick for the benchmark, not part of the program.
#include <clocale>
#include <cstdio>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "bench/frame_sync.h"
#include "console/cp437.h"
#include "console/frame_log.h"

namespace {

// PC colour numbers to curses colour numbers (the PC has blue at 1, curses
// at 4), bright colours 8..15 above them.
short CursesColour(int pc) {
  static const short base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                                COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                                COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(base[pc & 7] + (pc & 8));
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
  bool bright = COLORS >= 16;
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      init_pair(static_cast<short>(1 + fg * 8 + bg),
                bright ? CursesColour(fg) : CursesColour(fg & 7),
                CursesColour(bg));
  refresh();
  FrameDone();  // start-up is not counted
  for (const FrameRecord& frame : frames) {
    for (int row = 0; row < ScreenRows; ++row)
      for (int column = 0; column < ScreenColumns; ++column) {
        const Cell& cell = frame.Model.Cells[row][column];
        int fg = cell.Attr & 15, bg = (cell.Attr >> 4) & 7;
        attr_t attrs = COLOR_PAIR(1 + fg * 8 + bg);
        if (!bright && (fg & 8)) attrs |= A_BOLD;
        if (cell.Attr & 0x80) attrs |= A_BLINK;
        wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Char)), 0};
        cchar_t wide;
        setcchar(&wide, glyph, attrs, 0, nullptr);
        mvadd_wch(row, column, &wide);
      }
    int row = frame.Model.Row - 1, column = frame.Model.Column - 1;
    curs_set(frame.Model.CursorVisible ? 1 : 0);
    move(row, column);
    refresh();
    FrameDone();
  }
  endwin();
  return 0;
}

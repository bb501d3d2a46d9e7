#include "console/terminal/renderer.h"

#include <algorithm>
#include <memory>

#include "console/pc/cp437.h"
#include "console/terminal/size_notice.h"

namespace {

// PC colour numbers in the ANSI order that setaf and setab use.
constexpr int PcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The longest run of unchanged cells that is cheaper to write again
// than to jump over.
constexpr int MaxRewrite = 4;

bool IsBlank(uint8_t code) { return code == ' ' || code == 0 || code == 0xFF; }

int BackgroundOf(uint8_t attr) { return (attr >> 4) & 7; }

// Blanks look alike whatever their foreground or blink.
bool LooksSame(const ShownCell& shown, const Cell& cell) {
  if (!shown.Known) return false;
  if (IsBlank(shown.Char) && IsBlank(cell.Char))
    return BackgroundOf(shown.Attr) == BackgroundOf(cell.Attr);
  return shown.Char == cell.Char && shown.Attr == cell.Attr;
}

bool operator==(const TerminalPen& a, const TerminalPen& b) {
  return a.Known == b.Known && a.Foreground == b.Foreground &&
         a.Background == b.Background && a.Bold == b.Bold &&
         a.Blink == b.Blink && a.Reverse == b.Reverse;
}

// Whether clearing with the pen (el, ed, ech, a scroll) leaves blanks
// that look like the pen's blanks: with bce the current background
// fills them, otherwise the terminal's default one, which is the pen's
// when the pen names no background.  Reverse video is never part of it.
bool CanErase(const TerminalCaps& caps, const TerminalPen& pen) {
  return !pen.Reverse && (caps.BackColorErase || pen.Background < 0);
}

TerminalPen PenFor(uint8_t attr, const TerminalCaps& caps) {
  int foreground = attr & 0x0F;
  int background = BackgroundOf(attr);
  TerminalPen pen;
  pen.Known = true;
  pen.Blink = (attr & 0x80) && !caps.Blink.empty();
  bool ansi = !caps.Foreground.empty() && !caps.Background.empty();
  bool pc = !caps.ForegroundPc.empty() && !caps.BackgroundPc.empty();
  if (caps.Colors >= 8 && (ansi || pc)) {
    pen.Foreground = ansi ? PcToAnsi[foreground & 7] : foreground & 7;
    pen.Background = ansi ? PcToAnsi[background] : background;
    // Drawn as the terminal's own background, PC black can be cleared
    // where the terminal's clearing fills with that background only.
    if (background == 0 && caps.DefaultBackgroundBlack && !caps.BackColorErase)
      pen.Background = -1;
    if (foreground >= 8) {
      if (ansi && caps.Colors >= 16)
        pen.Foreground += 8;
      else
        pen.Bold = !caps.Bold.empty();
    }
  } else {
    // Monochrome: anything on a light background in reverse video.
    pen.Reverse = background != 0 && !caps.Reverse.empty();
    pen.Bold = foreground >= 8 && !caps.Bold.empty();
  }
  return pen;
}

// The pen for a cell.  A blank shows only its background, so it may
// keep whatever foreground, bold and blink the terminal has: switching
// them for blanks would cost bytes and show nothing.
TerminalPen WithBackgroundOf(const TerminalPen& current,
                             const TerminalPen& want) {
  if (!current.Known || current.Reverse != want.Reverse) return want;
  TerminalPen pen = current;
  pen.Background = want.Background;
  return pen;
}

TerminalPen PenForCell(const TerminalPen& current, const Cell& cell,
                       const TerminalCaps& caps) {
  TerminalPen want = PenFor(cell.Attr, caps);
  return IsBlank(cell.Char) ? WithBackgroundOf(current, want) : want;
}

// Where a frame is being assembled: the bytes so far and what the
// terminal will show once they are written.
struct Frame {
  ShownState& Shown;
  const TerminalCaps& Caps;
  std::string Out;
  int PenChanges = 0;
};

// sgr0 may or may not leave the line-drawing set as it was.
int AcsAfterAttrsOff(const TerminalCaps& caps) {
  if (caps.AcsOff.empty()) return 0;
  return caps.AttrsOff.find(caps.AcsOff) != std::string::npos ? 0 : -1;
}

void ResetPen(Frame& frame) {
  frame.Out += frame.Caps.AttrsOff;
  frame.Shown.Pen = TerminalPen{};
  frame.Shown.Pen.Known = true;
  frame.Shown.Acs = AcsAfterAttrsOff(frame.Caps);
}

void SetPen(Frame& frame, const TerminalPen& want) {
  TerminalPen& current = frame.Shown.Pen;
  if (current == want) return;
  ++frame.PenChanges;
  const TerminalCaps& caps = frame.Caps;
  // Bold, blink and reverse can only be switched off all together, and
  // the default colours come back the same way.
  if (!current.Known || (current.Bold && !want.Bold) ||
      (current.Blink && !want.Blink) || (current.Reverse && !want.Reverse) ||
      (current.Foreground >= 0 && want.Foreground < 0) ||
      (current.Background >= 0 && want.Background < 0))
    ResetPen(frame);
  if (want.Bold && !current.Bold) frame.Out += caps.Bold;
  if (want.Blink && !current.Blink) frame.Out += caps.Blink;
  if (want.Reverse && !current.Reverse) frame.Out += caps.Reverse;
  bool ansi = !caps.Foreground.empty();
  if (want.Foreground >= 0 && want.Foreground != current.Foreground)
    frame.Out +=
        Param(ansi ? caps.Foreground : caps.ForegroundPc, want.Foreground);
  if (want.Background >= 0 && want.Background != current.Background)
    frame.Out +=
        Param(ansi ? caps.Background : caps.BackgroundPc, want.Background);
  current = want;
}

// The byte of the line-drawing set that draws the code, or 0.
char AcsByte(uint8_t code, const TerminalCaps& caps) {
  if (caps.AcsOn.empty()) return 0;
  char letter = Cp437ToAcs(code);
  return letter ? caps.AcsMap[static_cast<unsigned char>(letter)] : 0;
}

// Every code becomes a printable glyph: nothing from a cell can act as
// a control sequence.
void PutGlyph(Frame& frame, uint8_t code) {
  const TerminalCaps& caps = frame.Caps;
  if (caps.Utf8) {
    AppendUtf8(frame.Out, Cp437ToUnicode(code));
    return;
  }
  if (unsigned char own = caps.LocaleGlyphs[code]) {
    if (frame.Shown.Acs != 0) frame.Out += caps.AcsOff;
    frame.Shown.Acs = 0;
    frame.Out += static_cast<char>(own);
    return;
  }
  if (char drawn = AcsByte(code, caps)) {
    if (frame.Shown.Acs != 1) frame.Out += caps.AcsOn;
    frame.Shown.Acs = 1;
    frame.Out += drawn;
    return;
  }
  if (frame.Shown.Acs != 0) frame.Out += caps.AcsOff;
  frame.Shown.Acs = 0;
  frame.Out += Cp437ToAscii(code);
}

void Consider(std::string& best, std::string candidate) {
  if (!candidate.empty() && candidate.size() < best.size())
    best = std::move(candidate);
}

// The shortest control string that moves the cursor along its row from
// columnNow to column; empty when it is there.
std::string ColumnMoveBytes(const TerminalCaps& caps, int columnNow,
                            int column) {
  if (column == columnNow) return {};
  std::string best = Param(caps.ColumnAddress, column);
  auto repeated = [](const std::string& step, int times) {
    std::string steps;
    for (int i = 0; i < times && !step.empty(); ++i) steps += step;
    return steps;
  };
  if (column == 0) Consider(best, caps.CarriageReturn);
  if (column > columnNow) {
    int by = column - columnNow;
    if (by <= MaxRewrite) Consider(best, repeated(caps.CursorRight, by));
    Consider(best, Param(caps.CursorRightBy, by));
  } else {
    int by = columnNow - column;
    if (by <= MaxRewrite) Consider(best, repeated(caps.CursorLeft, by));
    Consider(best, Param(caps.CursorLeftBy, by));
  }
  return best;
}

// The shortest control string that moves the cursor to (row, column).
std::string MoveBytes(const ShownState& shown, const TerminalCaps& caps,
                      int row, int column) {
  std::string best = Param(caps.CursorAddress, row, column);
  if (shown.Row < 0 || shown.Column < 0) return best;
  int rowNow = shown.Row;
  int columnNow = shown.Column;
  if (row == rowNow && column == columnNow) return {};
  // A move that fails to exist (no such capability) is empty and loses.
  auto then = [&](const std::string& rowMove) {
    if (rowMove.empty()) return std::string();
    std::string columnMove = ColumnMoveBytes(caps, columnNow, column);
    if (column != columnNow && columnMove.empty()) return std::string();
    return rowMove + columnMove;
  };
  if (row == rowNow) Consider(best, ColumnMoveBytes(caps, columnNow, column));
  // A line feed on the scroll region's last row would scroll it.
  if (row == rowNow + 1 && rowNow != shown.ScrollBottom) {
    Consider(best, then(caps.CursorDown));
    if (column == 0 && !caps.CursorDown.empty())
      Consider(best, caps.CarriageReturn + caps.CursorDown);
  }
  if (row == rowNow - 1) Consider(best, then(caps.CursorUp));
  if (row != rowNow) Consider(best, then(Param(caps.RowAddress, row)));
  return best;
}

void MoveTo(Frame& frame, int row, int column) {
  frame.Out += MoveBytes(frame.Shown, frame.Caps, row, column);
  frame.Shown.Row = row;
  frame.Shown.Column = column;
}

// Erasing fills cells with the background alone.
void SetErasePen(Frame& frame, uint8_t attr) {
  SetPen(frame, WithBackgroundOf(frame.Shown.Pen, PenFor(attr, frame.Caps)));
}

void DrawCell(Frame& frame, int row, int column, const Cell& cell) {
  ShownState& shown = frame.Shown;
  SetPen(frame, PenForCell(shown.Pen, cell, frame.Caps));
  PutGlyph(frame, cell.Char);
  shown.Cells[row][column] = {cell.Char, cell.Attr, true};
  // In the terminal's last column the cursor's place depends on the
  // terminal's wrap glitch; the next move is an absolute one.
  if (++shown.Column >= shown.Columns) shown.Row = shown.Column = -1;
}

// Gets to (row, column) either by a cursor move or by writing again the
// few unchanged cells in between, whichever costs fewer bytes.
void ReachCell(Frame& frame, const ScreenModel& model, int row, int column) {
  ShownState& shown = frame.Shown;
  int from = shown.Column;
  if (shown.Row == row && from >= 0 && from < column &&
      column - from <= MaxRewrite) {
    Frame trial{shown, frame.Caps, {}};
    ShownState saved = shown;
    bool samePen = true;
    for (int c = from; c < column && samePen; ++c) {
      const Cell& cell = model.Cells[row][c];
      samePen = PenForCell(shown.Pen, cell, frame.Caps) == shown.Pen;
      if (samePen) DrawCell(trial, row, c, cell);
    }
    std::string move = MoveBytes(saved, frame.Caps, row, column);
    if (samePen && trial.Out.size() <= move.size() && saved.Acs == shown.Acs) {
      frame.Out += trial.Out;
      return;
    }
    shown = saved;
  }
  MoveTo(frame, row, column);
}

// The background most of the blank cells have, as an attribute.
uint8_t CommonBlankAttr(const ScreenModel& model) {
  int count[8] = {};
  for (const auto& row : model.Cells)
    for (const Cell& cell : row)
      if (IsBlank(cell.Char)) ++count[BackgroundOf(cell.Attr)];
  int best = static_cast<int>(std::max_element(count, count + 8) - count);
  return static_cast<uint8_t>(best << 4 | 7);
}

// Whether a blank the terminal makes by clearing or scrolling has the
// current background (otherwise it has the terminal's default one).
bool ErasedCellsKnown(const Frame& frame) {
  return CanErase(frame.Caps, frame.Shown.Pen);
}

void Repaint(Frame& frame, const ScreenModel& model) {
  ShownState& shown = frame.Shown;
  const TerminalCaps& caps = frame.Caps;
  ResetPen(frame);
  if (!caps.Utf8) frame.Out += caps.AcsEnable;
  frame.Out += Param(caps.ScrollRegion, 0, shown.Rows - 1);
  shown.ScrollBottom = shown.Rows - 1;
  uint8_t blank = CommonBlankAttr(model);
  SetErasePen(frame, blank);
  frame.Out += caps.Clear;
  bool known = ErasedCellsKnown(frame);
  for (auto& row : shown.Cells)
    for (ShownCell& cell : row) cell = {' ', blank, known};
  shown.Row = shown.Column = 0;
  shown.Valid = true;
  shown.NoticeShown = false;
}

// Scrolls the terminal's rows 1..24 the way the model's window scrolled,
// so that only the freed rows need drawing.  The scroll region stays set
// to them afterwards, so that the next scroll is a line feed alone, on a
// terminal that does not wrap at once after its last cell: on one that
// does, writing the region's last cell would scroll it.
void ScrollWindowRows(Frame& frame, const ScreenModel& model, int scrolls) {
  ShownState& shown = frame.Shown;
  const TerminalCaps& caps = frame.Caps;
  const int bottom = WindowBottom - 1;
  uint8_t freed = model.Cells[bottom][ScreenColumns - 1].Attr;
  SetErasePen(frame, freed);
  if (shown.ScrollBottom != bottom) {
    frame.Out += Param(caps.ScrollRegion, 0, bottom);
    shown.ScrollBottom = bottom;
    // Setting the scroll region homes the cursor on some terminals only.
    shown.Row = shown.Column = -1;
  }
  // The scroll keeps the cursor's column: a line feed alone (no output
  // processing), or the index that scrolls.
  MoveTo(frame, bottom, std::max(shown.Column, 0));
  for (int i = 0; i < scrolls; ++i) frame.Out += caps.ScrollForward;
  if (caps.AutoMargin && !caps.EatNewlineGlitch) {
    frame.Out += Param(caps.ScrollRegion, 0, shown.Rows - 1);
    shown.ScrollBottom = shown.Rows - 1;
    shown.Row = shown.Column = -1;
  }
  bool known = ErasedCellsKnown(frame);
  for (int row = 0; row <= bottom; ++row)
    for (int column = 0; column < ScreenColumns; ++column)
      shown.Cells[row][column] = row + scrolls <= bottom
                                     ? shown.Cells[row + scrolls][column]
                                     : ShownCell{' ', freed, known};
}

// The model's rows the terminal shows: those that fit, less the last
// row of a window that shows the size notice.
int ModelRowsShown(const ShownState& shown) {
  int rows =
      WindowTooSmall(shown.Rows, shown.Columns) ? shown.Rows - 1 : shown.Rows;
  return std::max(0, std::min(ScreenRows, rows));
}

// The notice goes on the window's last row once a repaint has cleared
// it, in the title bars' colours.
void DrawSizeNotice(Frame& frame) {
  ShownState& shown = frame.Shown;
  if (shown.NoticeShown || !WindowTooSmall(shown.Rows, shown.Columns)) return;
  std::string text = SizeNoticeText(shown.Rows, shown.Columns);
  MoveTo(frame, shown.Rows - 1, 0);
  SetPen(frame, PenFor(0x70, frame.Caps));
  for (char c : text) PutGlyph(frame, static_cast<uint8_t>(c));
  shown.Column = static_cast<int>(text.size());
  shown.NoticeShown = true;
}

bool CanScroll(const ShownState& shown, const TerminalCaps& caps, int scrolls) {
  return shown.Valid && scrolls > 0 && scrolls < WindowBottom &&
         shown.Rows >= WindowBottom &&
         !WindowTooSmall(shown.Rows, shown.Columns) &&
         !caps.ScrollRegion.empty() && !caps.ScrollForward.empty() &&
         !caps.CursorAddress.empty();
}

// Clears the rest of the row with el when that is cheaper than blanks.
bool ClearRowTail(Frame& frame, const ScreenModel& model, int row, int column,
                  int columns) {
  const TerminalCaps& caps = frame.Caps;
  if (caps.ClearToLineEnd.empty()) return false;
  const Cell& first = model.Cells[row][column];
  if (!IsBlank(first.Char) || !CanErase(caps, PenFor(first.Attr, caps)))
    return false;
  int changed = 0;
  for (int c = column; c < columns; ++c) {
    const Cell& cell = model.Cells[row][c];
    if (!IsBlank(cell.Char) ||
        BackgroundOf(cell.Attr) != BackgroundOf(first.Attr))
      return false;
    if (!LooksSame(frame.Shown.Cells[row][c], cell)) ++changed;
  }
  if (changed <= static_cast<int>(caps.ClearToLineEnd.size())) return false;
  ReachCell(frame, model, row, column);
  SetErasePen(frame, first.Attr);
  frame.Out += caps.ClearToLineEnd;
  for (int c = column; c < columns; ++c)
    frame.Shown.Cells[row][c] = {' ', first.Attr, true};
  return true;
}

// Blanks a run of changed blank cells with ech when that and the move
// past them cost less than writing them.  Returns the last column
// blanked, or -1 when the run was left to be written.
int EraseRun(Frame& frame, const ScreenModel& model, int row, int column,
             int columns) {
  const TerminalCaps& caps = frame.Caps;
  const Cell& first = model.Cells[row][column];
  if (caps.EraseChars.empty() || !IsBlank(first.Char) ||
      !CanErase(caps, PenFor(first.Attr, caps)))
    return -1;
  int last = column;
  for (int c = column; c < columns; ++c) {
    const Cell& cell = model.Cells[row][c];
    if (!IsBlank(cell.Char) ||
        BackgroundOf(cell.Attr) != BackgroundOf(first.Attr))
      break;
    if (!LooksSame(frame.Shown.Cells[row][c], cell)) last = c;
  }
  int count = last - column + 1;
  std::string erase = Param(caps.EraseChars, count);
  // Written blanks leave the cursor after them, erased ones do not.
  std::string moveAfter = Param(caps.ColumnAddress, last + 1);
  if (moveAfter.empty()) moveAfter = Param(caps.CursorAddress, row, last + 1);
  if (erase.size() + moveAfter.size() >= static_cast<size_t>(count)) return -1;
  ReachCell(frame, model, row, column);
  SetErasePen(frame, first.Attr);
  frame.Out += erase;
  for (int c = column; c <= last; ++c)
    frame.Shown.Cells[row][c] = {' ', first.Attr, true};
  return last;
}

// Where clearing the screen from the start of a row down (ed), then
// drawing what differs, could beat drawing the differences alone.
struct ClearBelow {
  int Row = -1;  // -1: not worth trying
  uint8_t Attr = 0x07;
};

// Weighs, for every row and background, the changed cells the clear
// would blank against the shown cells it would wipe and that must be
// drawn again.
ClearBelow ClearBelowWorthTrying(const ShownState& shown,
                                 const ScreenModel& model,
                                 const TerminalCaps& caps) {
  ClearBelow best;
  if (caps.ClearToScreenEnd.empty() || shown.Rows != ScreenRows ||
      shown.Columns != ScreenColumns)
    return best;
  const Cell& lastCell = model.Cells[ScreenRows - 1][ScreenColumns - 1];
  bool lastCellUnwritable = caps.AutoMargin && !caps.EatNewlineGlitch;
  int bestGain = static_cast<int>(caps.ClearToScreenEnd.size()) + 8;
  for (int background = 0; background < 8; ++background) {
    if (lastCellUnwritable &&
        !(IsBlank(lastCell.Char) && BackgroundOf(lastCell.Attr) == background))
      continue;
    if (!CanErase(caps, PenFor(static_cast<uint8_t>(background << 4), caps)))
      continue;
    int gain = 0;
    // Not from the top row: some terminals (tmux) move the whole screen
    // into their history when it is cleared from the top left.
    for (int row = ScreenRows - 1; row >= 1; --row) {
      for (int column = 0; column < ScreenColumns; ++column) {
        const Cell& cell = model.Cells[row][column];
        bool blankHere =
            IsBlank(cell.Char) && BackgroundOf(cell.Attr) == background;
        bool same = LooksSame(shown.Cells[row][column], cell);
        if (blankHere && !same) ++gain;
        if (!blankHere && same) --gain;
      }
      if (gain > bestGain) {
        bestGain = gain;
        best.Row = row;
        best.Attr = static_cast<uint8_t>(background << 4 | 7);
      }
    }
  }
  return best;
}

void ClearFromRow(Frame& frame, const ClearBelow& clear) {
  MoveTo(frame, clear.Row, 0);
  SetErasePen(frame, clear.Attr);
  frame.Out += frame.Caps.ClearToScreenEnd;
  for (int row = clear.Row; row < ScreenRows; ++row)
    for (ShownCell& cell : frame.Shown.Cells[row])
      cell = {' ', clear.Attr, true};
}

void ShowCursor(Frame& frame, const ScreenModel& model) {
  ShownState& shown = frame.Shown;
  const TerminalCaps& caps = frame.Caps;
  int visible = model.CursorVisible ? 1 : 0;
  if (visible != shown.CursorVisible) {
    frame.Out += visible ? caps.CursorNormal : caps.CursorHidden;
    shown.CursorVisible = visible;
    // cnorm may reset the cursor's style as well.
    shown.Look = CursorLook::Unknown;
  }
  if (!visible) return;
  CursorLook look = LookOfShape(model.CursorStart, model.CursorStop);
  if (look != shown.Look) {
    if (caps.LinuxConsole) {
      // The console's cursor sizes: 2 underline, 4 lower half, 6 block.
      int size = look == CursorLook::Underline   ? 2
                 : look == CursorLook::HalfBlock ? 4
                                                 : 6;
      frame.Out += "\x1b[?" + std::to_string(size) + "c";
      shown.StyleChanged = true;
    } else if (!caps.CursorStyle.empty()) {
      // DECSCUSR: 3 blinking underline, 2 steady block, 1 blinking block.
      int style = look == CursorLook::Underline ? 3
                  : look == CursorLook::Block   ? 2
                                                : 1;
      frame.Out += Param(caps.CursorStyle, style);
      shown.StyleChanged = true;
    }
    shown.Look = look;
  }
  int row = std::min(model.Row, std::max(1, ModelRowsShown(shown))) - 1;
  int column =
      std::min(std::min(model.Column, ScreenColumns), shown.Columns) - 1;
  MoveTo(frame, row, column);
}

// The order in which the changed cells are drawn.
enum class CellOrder {
  Rows,  // row by row
  // Every cell the pen in use draws, then those of the next pen, each
  // pen's row by row: where a change of pen costs more than a move (an
  // eight-colour terminal, whose bold goes off only with a reset) a
  // screen of two looks, such as the editor's list beside its legend,
  // is cheaper so.
  ByPen,
};

// Pens taken one after another before the rest goes row by row: screens
// of many looks gain nothing from the order, and each pen is a pass.
constexpr int MaxPenPasses = 16;

// Draws the changed cells that pass wanted, row by row.
template <typename Wanted>
void DrawChangedCells(Frame& frame, const ScreenModel& model, Wanted wanted) {
  ShownState& shown = frame.Shown;
  const TerminalCaps& caps = frame.Caps;
  int rows = ModelRowsShown(shown);
  int columns = std::min(ScreenColumns, shown.Columns);
  // A terminal that wraps at once after its last cell would scroll when
  // that cell is written.
  bool skipLastCell = caps.AutoMargin && !caps.EatNewlineGlitch &&
                      rows == shown.Rows && columns == shown.Columns;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = model.Cells[row][column];
      if (LooksSame(shown.Cells[row][column], cell)) continue;
      if (skipLastCell && row == rows - 1 && column == columns - 1) continue;
      if (!wanted(cell)) continue;
      if (ClearRowTail(frame, model, row, column, columns)) break;
      if (int last = EraseRun(frame, model, row, column, columns); last >= 0) {
        column = last;
        continue;
      }
      ReachCell(frame, model, row, column);
      DrawCell(frame, row, column, cell);
    }
  }
}

// Each pass takes the pen of the first text cell left and draws every
// cell that pen draws, the blanks of its background among them.  The
// text of lastPen comes last, with whatever is left, row by row, so that
// the frame leaves the pen that drawing row by row leaves, in which
// typing then goes on.
void DrawByPen(Frame& frame, const ScreenModel& model,
               const TerminalPen& lastPen) {
  ShownState& shown = frame.Shown;
  const TerminalCaps& caps = frame.Caps;
  // Blank runs erased or cleared keep the pen, as do the cells it draws.
  auto drawnByPen = [&](const Cell& cell) {
    return PenForCell(shown.Pen, cell, caps) == shown.Pen;
  };
  for (int pass = 0; pass < MaxPenPasses; ++pass) {
    const Cell* next = nullptr;
    DrawChangedCells(frame, model, [&](const Cell& cell) {
      if (!next && !IsBlank(cell.Char) && !(PenFor(cell.Attr, caps) == lastPen))
        next = &cell;
      return false;
    });
    if (!next) break;
    SetPen(frame, PenFor(next->Attr, caps));
    DrawChangedCells(frame, model, drawnByPen);
  }
  DrawChangedCells(frame, model, [](const Cell&) { return true; });
}

// One way of bringing the terminal up to date; with tryClear, clearing
// the lower part of the screen first where that looks worth it.
// Returns false when tryClear found nothing to clear.
bool RenderInto(Frame& frame, const ScreenModel& model, bool tryClear,
                CellOrder order, const TerminalPen& lastPen) {
  ShownState& shown = frame.Shown;
  const TerminalCaps& caps = frame.Caps;
  if (!shown.Valid)
    Repaint(frame, model);
  else if (CanScroll(shown, caps, model.Scrolls))
    ScrollWindowRows(frame, model, model.Scrolls);
  if (tryClear) {
    ClearBelow clear = ClearBelowWorthTrying(shown, model, caps);
    if (clear.Row < 0) return false;
    ClearFromRow(frame, clear);
  }
  if (order == CellOrder::ByPen)
    DrawByPen(frame, model, lastPen);
  else
    DrawChangedCells(frame, model, [](const Cell&) { return true; });
  DrawSizeNotice(frame);
  ShowCursor(frame, model);
  return true;
}

// The bytes that change the pen from one to the other.
size_t PenChangeCost(const TerminalPen& from, const TerminalPen& to,
                     const TerminalCaps& caps) {
  if (from == to) return 0;
  auto scratch = std::make_unique<ShownState>();
  scratch->Pen = from;
  Frame frame{*scratch, caps, {}};
  SetPen(frame, to);
  return frame.Out.size();
}

}  // namespace

std::string RenderFrame(ShownState& shown, const ScreenModel& model,
                        const TerminalCaps& caps) {
  // Every way is tried on a copy of what is shown; the shortest wins,
  // and of equals the first.  Drawn by pen, a frame may still leave
  // another pen set than row by row does (the pen passes ran out), which
  // the next frame would pay for: it counts what setting the row-by-row
  // pen again would cost.
  std::string best;
  size_t bestCost = 0;
  std::unique_ptr<ShownState> bestShown;
  TerminalPen rowsPen;
  // With a pen or two there is no order to choose.
  bool pensToOrder = true;
  for (bool tryClear : {false, true}) {
    for (CellOrder order : {CellOrder::Rows, CellOrder::ByPen}) {
      if (order == CellOrder::ByPen && !pensToOrder) continue;
      auto trial = std::make_unique<ShownState>(shown);
      Frame frame{*trial, caps, {}};
      if (!RenderInto(frame, model, tryClear, order, rowsPen)) continue;
      if (!bestShown) {
        rowsPen = trial->Pen;
        pensToOrder = frame.PenChanges > 2;
      }
      size_t cost = frame.Out.size();
      if (order == CellOrder::ByPen)
        cost += PenChangeCost(trial->Pen, rowsPen, caps);
      if (bestShown && cost >= bestCost) continue;
      best = std::move(frame.Out);
      bestCost = cost;
      bestShown = std::move(trial);
    }
  }
  shown = *bestShown;
  return best;
}

CursorLook LookOfShape(int start, int stop) {
  if (start > stop) return CursorLook::Block;
  return stop - start < 2 ? CursorLook::Underline : CursorLook::HalfBlock;
}

int LastDrawnRow(const ScreenModel& model) {
  for (int row = ScreenRows; row >= 1; --row)
    for (const Cell& cell : model.Cells[row - 1])
      if (!IsBlank(cell.Char) || BackgroundOf(cell.Attr) != 0) return row;
  return 0;
}

std::string PlainScreenText(const ScreenModel& model,
                            const LocaleCharset& charset) {
  std::string text;
  std::string blankLines;
  for (const auto& row : model.Cells) {
    int length = ScreenColumns;
    while (length > 0 && IsBlank(row[length - 1].Char)) --length;
    if (length == 0) {
      blankLines += '\n';
      continue;
    }
    text += blankLines;
    blankLines.clear();
    std::string codes;
    for (int column = 0; column < length; ++column) {
      uint8_t code = row[column].Char;
      codes += static_cast<char>(IsBlank(code) ? ' ' : code);
    }
    text += Cp437ToLocaleText(codes, charset);
    text += '\n';
  }
  return text;
}

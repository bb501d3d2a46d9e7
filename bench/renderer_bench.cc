// The terminal layer's frame diff: what one typed character, one window
// scroll and a full repaint cost to compute.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "console/terminal/renderer.h"
#include "console/terminal/terminal_caps.h"

namespace {

// The letter moves on by one per column and per row, so neighbours differ: row 0 starts with A,
// row 1 with B.
ScreenModel FullScreen() {
  ScreenModel model;
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column)
      model.Cells[row][column] =
          Cell{static_cast<uint8_t>('A' + (row + column) % 26),
               static_cast<uint8_t>(row % 2 ? 0x0F : 0x30)};
  model.CursorVisible = true;
  return model;
}

void BM_RenderTypedCharacter(benchmark::State& state) {
  TerminalCaps caps = ReadTerminalCaps("xterm-256color", CharsetNamed("UTF-8"));
  ScreenModel model = FullScreen();
  ShownState shown;
  // Brings shown up to the model first, so that the loop measures a one-cell difference and not a
  // full paint.
  RenderFrame(shown, model, caps);
  size_t bytes = 0;
  for (auto _ : state) {
    // Flipping the lowest bit makes the cell differ from its last drawing whenever its column
    // comes round again: 'A' becomes '@', then 'A'.
    model.Cells[4][model.Column - 1].Char ^= 1;
    model.Column = model.Column % 8 + 1;
    bytes = RenderFrame(shown, model, caps).size();
    benchmark::DoNotOptimize(bytes);
  }
  // The size of the last pass's frame, not a sum.
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderTypedCharacter);

void BM_RenderWindowScroll(benchmark::State& state) {
  TerminalCaps caps = ReadTerminalCaps("xterm-256color", CharsetNamed("UTF-8"));
  LoadScreen(FullScreen());
  ShownState shown;
  RenderFrame(shown, ScreenContents(), caps);
  size_t bytes = 0;
  unsigned counter = 0;
  for (auto _ : state) {
    // What the editor's Down does on row 24: a scroll and a new line,
    // each line different so that the scroll always moves something.
    ScrollWindow();
    LocateCursor(WindowBottom, 1);
    char line[9];
    // L, seven digits and the closing null fill the nine bytes exactly; the remainder keeps the
    // number from growing an eighth digit.
    std::snprintf(line, sizeof line, "L%07u", ++counter % 10000000);
    WriteGlyphs(line);
    bytes = RenderFrame(shown, ScreenContents(), caps).size();
    ScrollsDrawn();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderWindowScroll);

void BM_RenderFullRepaint(benchmark::State& state) {
  TerminalCaps caps = ReadTerminalCaps("xterm-256color", CharsetNamed("UTF-8"));
  ScreenModel model = FullScreen();
  size_t bytes = 0;
  for (auto _ : state) {
    // Fresh in each pass: a state kept from the pass before would already match the unchanged
    // model.
    ShownState shown;
    bytes = RenderFrame(shown, model, caps).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderFullRepaint);

}  // namespace

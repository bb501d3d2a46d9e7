/*
 * Holds the resolution table and turns a set of settings into script text. Both the dots shown for
 * a code and the menu lines come from the one table, so a new code is entered once here, though
 * the dialog's list of accepted answers must follow.
 */
#include "output/plot_settings.h"

#include <array>

namespace {

struct ResolutionEntry {
  std::string_view Code;
  std::string_view Text;
  std::string_view MenuLine;
};

constexpr std::array<ResolutionEntry, 5> Resolutions = {{
    {"1", "60 by 72", " 1  =   60 by 72   fastest "},
    {"2", "120 by 72", " 2  =  120 by 72 "},
    {"3", "120 by 144", " 3  =  120 by 144"},
    {"4", "240 by 144", " 4  =  240 by 144"},
    {"5", "240 by 216", " 5  =  240 by 216  best resolution"},
}};

}  // namespace

std::string ResolutionText(std::string_view code) {
  for (const ResolutionEntry& entry : Resolutions) {
    if (entry.Code == code) return std::string(entry.Text);
  }
  return {};
}

namespace {

// The table's menu lines, in its order.
const std::vector<std::string> ResolutionMenuLines = [] {
  std::vector<std::string> lines;
  lines.reserve(std::size(Resolutions));
  for (const ResolutionEntry& entry : Resolutions) {
    lines.emplace_back(entry.MenuLine);
  }
  return lines;
}();

}  // namespace

// The list is built once at program start, so the reference stays valid, but another file's static
// initializer must not rely on it.
const std::vector<std::string>& ResolutionMenu() { return ResolutionMenuLines; }

// Only resolution, origin, size and scale are read; the letters are fixed, so changes to the other
// settings do not show.
std::string ShortAnswerLine(const PlotSettings& settings) {
  return "Y N " + settings.Resolution + " N I " + settings.PlotOrigin + " " +
         settings.PlotSize + " Y N " + settings.PlotScale;
}

std::vector<std::string> LongFormLines(const PlotSettings& settings) {
  // The second "N" stands where the write-to-file answer would go: the
  // script never plots to a file, whatever was answered.
  return {settings.ChangeAnswer,
          "N",
          settings.Resolution,
          "N",
          settings.SizeUnits,
          settings.PlotOrigin,
          settings.PlotSize,
          settings.RotatePlot,
          settings.RemoveHidden,
          settings.PlotScale,
          " ",
          "0"};
}

// The match is exact: "N " with a blank does not keep the presets.
bool KeepsPresets(std::string_view changeAnswer) {
  return changeAnswer == "N" || changeAnswer == "NO";
}

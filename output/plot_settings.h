// The printer-plot settings of one run and the script lines they give.
//
// The script is replayed by the CAD program as typed keystrokes, a blank
// and a line end each standing for one press of Enter.  Every run starts
// from the same defaults; nothing is remembered between runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PlotSettings {
  std::string PlotArea = "L";  // "D"isplay, "L"imits or "E"xtents
  std::string ChangeAnswer = "Y";
  std::string Resolution = "5";  // "1" to "5"
  std::string PlotToFile = "N";  // asked, never written: always "N"
  std::string SizeUnits = "I";   // "I"nches or "M"illimeters
  std::string PlotOrigin = "0.00,0.00";
  std::string PlotSize = "13.50,22.00";
  std::string RotatePlot = "Y";
  std::string RemoveHidden = "N";
  std::string PlotScale = ".457=1";
};

// The driver's dots per inch for a code "1" to "5" ("240 by 216" for
// "5"); empty for any other code.
std::string ResolutionText(std::string_view code);

// The lines of the resolution menu, codes "1" to "5" in order.
const std::vector<std::string>& ResolutionMenu();

// The answers of the CAD program's plot questions on one line, each blank
// an Enter: "Y N 5 N I 0.00,0.00 13.50,22.00 Y N .457=1" for the
// defaults.
std::string ShortAnswerLine(const PlotSettings& settings);

// The last line of the short script: two Enters, then "0" to leave the
// CAD program from its main menu.
constexpr std::string_view ShortClosingLine = "  0";

// The script lines after the plot area when every question was asked:
// the change answer, the settings one per line, " " and "0".
std::vector<std::string> LongFormLines(const PlotSettings& settings);

// Whether a change answer (already upper-cased) keeps the preset
// settings.
bool KeepsPresets(std::string_view changeAnswer);

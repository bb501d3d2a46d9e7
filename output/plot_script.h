// The plot-settings dialog: asks how the drawings are to be printed and
// writes the CAD script RX-1.SCR into the work folder.
#pragma once

#include <string>

#include "output/plot_settings.h"

// The script's DOS name in the work folder.
std::string PlotScriptName(const std::string& workDir);

// Asks the plot area and whether to change the preset
// settings (then every setting on a second screen), writes the script in
// its short form (presets kept) or its long form, and returns with the
// screen cleared in grey on black.  A refused answer is blanked and asked
// again, without limit.
void WritePlotScript(const std::string& workDir);

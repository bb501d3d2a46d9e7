// stages/: what the stages share: the run's settings and results, the
// title bar, the information screens.
//
// What a run is told once, at its start: the environment and the
// command tail.  Texts are code page 437.
#pragma once

#include <string>

struct RunSettings {
  // The drawings' folder and where the output files go: DRAWINGS, else
  // C:\ACAD\DWGS.  Also the folder the search proposes.
  std::string WorkDir;
  std::string DrawingExt = "DWG";
  // Names the list to edit instead of the one the search writes; empty
  // when the program was started without one.
  std::string CommandTail;
};

RunSettings ReadRunSettings();

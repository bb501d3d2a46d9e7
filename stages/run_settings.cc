/*
 * Fills WorkDir and CommandTail from the environment and command line; DrawingExt keeps its
 * default.
 */
#include "stages/run_settings.h"

#include "console/dos/environment.h"

RunSettings ReadRunSettings() {
  RunSettings settings;
  settings.WorkDir = GetEnv("DRAWINGS");
  if (settings.WorkDir.empty()) settings.WorkDir = "C:\\ACAD\\DWGS";
  settings.CommandTail = CommandTail();
  return settings;
}

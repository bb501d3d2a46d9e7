// The steps of a whole run up to the plot-settings dialog, for tests of
// what the run leaves in its files.
#pragma once

#include "e2e/run_steps.h"
#include "e2e/tmux_harness.h"

// The default folder searched, the list saved as found with F10, a key at
// the pause and the default plot area; true when the change question
// appeared.
inline bool ReachChangeQuestion(const TmuxRun& run) {
  if (!AnswerFolderQuestion(run, "")) return false;
  if (!WaitForEditor(run)) return false;
  WaitForQuiet(run);
  SendKeys(run, {"F10"});
  if (!WaitForPause(run)) return false;
  SendKeys(run, {"Space"});
  if (!WaitForPlotAreaQuestion(run)) return false;
  SendKeys(run, {"Enter"});
  return WaitForChangeQuestion(run);
}

/*
 * Runs the stages in a straight line, passing results on as values: the search names the list file
 * to edit, and the edited count goes into the batch file.
 */
#include "app/main_sequence.h"

#include "console/dos/channels.h"
#include "console/pc/tone.h"
#include "console/run_report.h"
#include "drawlist/drawing_search.h"
#include "drawlist/list_editor.h"
#include "drawlist/list_file.h"
#include "output/batch_file.h"
#include "output/plot_script.h"
#include "stages/info_screens.h"

void RunMainSequence(const RunSettings& settings) {
  ShowIntro();
  const SearchResult search = SearchDrawings(settings);
  const int32_t drawingCount = EditList(FileToEdit(settings, search.ListFile));
  const BatchResult batch = WriteBatchFile(settings, search, drawingCount);
  PauseForKey();
  WritePlotScript(settings.WorkDir);
  WarningTone();
  ShowClosing(batch.BatchCount);
  CloseAll();
  // Nothing after this call runs, so the channels are closed before it.
  EndProgram();
}

#include "app/main_sequence.h"

#include "app/info_screens.h"
#include "console/dos/channels.h"
#include "console/pc/tone.h"
#include "console/run_report.h"
#include "drawlist/drawing_search.h"
#include "drawlist/list_editor.h"
#include "output/batch_file.h"
#include "output/plot_script.h"

void RunMainSequence() {
  ShowIntro();
  SearchDrawings();
  EditList();
  WriteBatchFile();
  PauseForKey();
  WritePlotScript();
  WarningTone();
  ShowClosing();
  CloseAll();
  EndProgram();
}

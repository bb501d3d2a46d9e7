#include "app/main_sequence.h"

#include "console/dos/channels.h"
#include "console/dos/dos_path.h"
#include "console/pc/tone.h"
#include "drawlist/drawing_search.h"
#include "drawlist/list_editor.h"
#include "drawlist/list_file.h"
#include "output/batch_file.h"
#include "output/plot_script.h"
#include "stages/info_screens.h"

namespace {

// Runs one stage's work with a view of the folders of its own, so that
// it reads each folder once and nothing is trusted from another stage.
template <typename Stage>
auto InFolderView(Stage stage) {
  FolderView view;
  return stage();
}

}  // namespace

void RunMainSequence(const RunSettings& settings) {
  ShowIntro();
  const SearchResult search =
      InFolderView([&] { return SearchDrawings(settings); });
  const int32_t drawingCount = EditList(FileToEdit(settings, search.ListFile));
  const BatchResult batch = InFolderView(
      [&] { return WriteBatchFile(settings, search, drawingCount); });
  PauseForKey();
  InFolderView([&] { WritePlotScript(settings.WorkDir); });
  WarningTone();
  ShowClosing(batch.BatchCount);
  CloseAll();
  EndProgram();
}

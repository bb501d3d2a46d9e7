#include "drawlist/drawing_search.h"

#include <optional>
#include <string>

#include "console/dos/channels.h"
#include "console/dos/listed_names.h"
#include "console/dos/shell.h"
#include "console/dos/text_rules.h"
#include "console/pc/keyboard.h"
#include "console/pc/line_input.h"
#include "console/pc/screen.h"
#include "drawlist/listing_parser.h"
#include "stages/list_file_format.h"
#include "stages/title_bar.h"

namespace {

constexpr int ListingChannel = 1;
constexpr int ListChannel = SearchListChannel;
constexpr int TitleBars = 19;
constexpr int ProgressRow = 6;

const char ListingFile[] = "tmp.";
const char Title[] = " D r a f t m e r e   M a n a g e r ";

std::string AskSearchDir(const std::string& proposed) {
  LocateCursor(3, 3);
  WriteText("Enter Path to Search < " + proposed, false);
  std::string answer = UpperCase(ReadItem(" > "));
  return answer.empty() ? proposed : answer;
}

void ShowProgress(int column, const char* label) {
  LocateCursor(ProgressRow, column, CursorHidden);
  WriteText(label, true);
}

// Turns the listing into the list file, one record per drawing line.
void WriteListFile(const std::string& drawingExt) {
  OpenInput(ListingFile, ListingChannel);
  OpenOutput(ListFileName, ListChannel);
  while (!AtEndOfFile(ListingChannel)) {
    std::string line = ReadFileLine(ListingChannel);
    if (std::optional<std::string> record = ListingRecord(line, drawingExt)) {
      ShowProgress(33, "Writing......");
      WriteFileText(ListChannel, *record, true);
    }
  }
  // A Ctrl+C typed while the search worked ends it before the list is
  // replaced.
  BreakIfTyped();
  CloseAll();
}

// After a failure, the listing goes too, so that nothing of the search
// is left behind; a listing that cannot be removed stays, and the error
// reported is the one that ended the search.
void RemoveListingAfterFailure() {
  try {
    DeleteFiles(ListingFile);
  } catch (const RunTimeError&) {
    // The next run removes it before listing.
  }
}

}  // namespace

SearchResult SearchDrawings(const RunSettings& settings) {
  DrawTitleBar(LeftBarPiece(TitleBars), Title, RightBarPiece(TitleBars));
  SearchResult found;
  found.SearchDir = AskSearchDir(settings.WorkDir);
  found.ListFile = ListFileName;

  LocateCursor(4, 3);
  WriteText(
      "Search " + found.SearchDir + " for ." + settings.DrawingExt + " Files",
      true);
  ShowProgress(3, "Searching......");
  // A listing left by an earlier run would otherwise be read as this
  // one's when the shell cannot write the file; this also makes the run
  // hold the listing's folder before the shell writes there.
  RemoveStaleFile(ListingFile);
  // The folder goes into the command line exactly as settled: a trailing
  // backslash gives two in a row, and nothing corrects it.
  RunShell("DIR " + found.SearchDir + "\\*." + settings.DrawingExt +
           " | SORT > " + ListingFile);
  found.Listed = TakeListedNames();
  try {
    ShowProgress(19, "Sorting......");
    WriteListFile(settings.DrawingExt);
  } catch (const RunTimeError&) {
    RemoveListingAfterFailure();
    throw;
  }
  DeleteFiles(ListingFile);
  return found;
}

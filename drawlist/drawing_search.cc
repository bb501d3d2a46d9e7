#include "drawlist/drawing_search.h"

#include <optional>
#include <string>

#include "app/run_state.h"
#include "app/title_bar.h"
#include "console/dos/channels.h"
#include "console/dos/environment.h"
#include "console/dos/shell.h"
#include "console/dos/text_rules.h"
#include "console/pc/line_input.h"
#include "console/pc/screen.h"
#include "drawlist/listing_parser.h"

namespace {

constexpr int ListingChannel = 1;
constexpr int ListChannel = 2;
constexpr int TitleBars = 19;
constexpr int ProgressRow = 6;

const char ListingFile[] = "tmp.";

// Where the folder to search comes from.
void SettleRunState() {
  State.WorkDir = GetEnv("DRAWINGS");
  if (State.WorkDir.empty()) State.WorkDir = "C:\\ACAD\\DWGS";
  State.SearchDir = State.WorkDir;
  State.DrawingExt = "DWG";
  State.ListFile = "QUE.";
  State.ScreenTitle = " D r a f t m e r e   M a n a g e r ";
}

void AskSearchDir() {
  LocateCursor(3, 3);
  WriteText("Enter Path to Search < " + State.SearchDir, false);
  std::string answer = UpperCase(ReadItem(" > "));
  if (!answer.empty()) State.SearchDir = answer;
}

void ShowProgress(int column, const char* label) {
  LocateCursor(ProgressRow, column, CursorHidden);
  WriteText(label, true);
}

// Turns the listing into the list file, one record per drawing line.
void WriteListFile() {
  OpenInput(ListingFile, ListingChannel);
  OpenOutput(State.ListFile, ListChannel);
  while (!AtEndOfFile(ListingChannel)) {
    std::string line = ReadFileLine(ListingChannel);
    if (std::optional<std::string> record =
            ListingRecord(line, State.DrawingExt)) {
      ShowProgress(33, "Writing......");
      WriteFileText(ListChannel, *record, true);
    }
  }
  CloseAll();
}

}  // namespace

void SearchDrawings() {
  SettleRunState();
  DrawTitleBar(LeftBarPiece(TitleBars), State.ScreenTitle,
               RightBarPiece(TitleBars));
  AskSearchDir();

  LocateCursor(4, 3);
  WriteText(
      "Search " + State.SearchDir + " for ." + State.DrawingExt + " Files",
      true);
  ShowProgress(3, "Searching......");
  // A listing left by an earlier run would otherwise be read as this
  // one's when the shell cannot write the file; this also makes the run
  // hold the listing's folder before the shell writes there.
  RemoveStaleFile(ListingFile);
  // The folder goes into the command line exactly as settled: a trailing
  // backslash gives two in a row, and nothing corrects it.
  RunShell("DIR " + State.SearchDir + "\\*." + State.DrawingExt + " | SORT > " +
           ListingFile);
  ShowProgress(19, "Sorting......");

  WriteListFile();
  DeleteFiles(ListingFile);
}

#include "output/batch_file.h"

#include <string>
#include <string_view>

#include "console/dos/channels.h"
#include "console/dos/drawing_names.h"
#include "console/dos/text_rules.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/run_error.h"
#include "output/plot_script.h"
#include "stages/list_file_format.h"
#include "stages/title_bar.h"

namespace {

constexpr int BatchChannel = 1;
constexpr int ListChannel = BatchListChannel;
constexpr int TitleBars = 29;
constexpr int StatusColumn = 2;

// Two fields of 40 characters: ECHO drops "ECHO " when the batch runs,
// which puts the box's right edge in the same column on every line.
const std::string BoxLineFormat = "\\" + std::string(38, ' ') + "\\";

const std::string BoxTop = std::string("ECHO ") + Box::TopLeft +
                           std::string(25, Box::Double) + " Status " +
                           std::string(2, Box::Double) + Box::TopRight;
const std::string BoxBottom = std::string("ECHO ") + Box::BottomLeft +
                              std::string(35, Box::Double) + Box::BottomRight;
const std::string BoxSide = std::string(1, Box::Vertical);
const std::string BoxRightEdge = " " + BoxSide;

void ShowStatusLine(int row, const std::string& text) {
  LocateCursor(row, StatusColumn, CursorHidden);
  WriteText(text, true);
}

// DOS reads a "%" of a batch line as the start of a parameter or of an
// environment variable; "%%" stands for one "%".
std::string BatchText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    escaped += c;
    if (c == '%') escaped += '%';
  }
  return escaped;
}

// A list or folder the batch file cannot name is a bad file name, and
// the batch file begun is left empty like after any failure once begun.
// The report names the drawing: its DOS name and the host path DOS
// would open for it.
[[noreturn]] void RefuseBatchName(const DrawingNames& names,
                                  const std::string& dosFolder,
                                  const std::string& fileName) {
  FileScope scope(
      {dosFolder + "\\" + fileName, HostPathOfDrawing(names, fileName)});
  RaiseError(ErrorNumber::BadFileName);
}

// In a batch line DOS takes these for redirections and a pipe: a ">" in
// a drawing's name would overwrite a file when the batch runs.  No DOS
// name holds them.
bool NamesRedirection(std::string_view text) {
  return text.find_first_of("<>|") != std::string_view::npos;
}

// DOS opens a device for these names, whatever the extension: the CAD
// program would read the console or write to the printer port.  DOSBox
// lists a host file "CON.DWG" all the same.  The list holds the devices
// of DOS and those DOSBox adds (its EMS driver's).
bool NamesDevice(std::string_view name) {
  static constexpr std::string_view Devices[] = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",    "COM3",
      "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "EMMXXXX0"};
  std::string device = UpperCase(TrimRight(name));
  for (std::string_view known : Devices) {
    if (device == known) return true;
  }
  return false;
}

// The drawing's DOS name as DOS takes it from the batch line: in upper
// case, the name cut to 8; empty when it is none (a dot in the name).
std::string DrawingDosName(std::string_view name, std::string_view extension) {
  std::string stem = TrimRight(name);
  if (stem.empty() || stem.find('.') != std::string::npos) return {};
  std::string dosName = UpperCase(std::string_view(stem).substr(0, 8));
  if (!extension.empty()) dosName += "." + UpperCase(extension);
  return dosName;
}

// A drawing whose batch line would not open, on the DOS side, the
// drawing the user reviewed under its name ends the stage.
void CheckDrawing(const RunSettings& settings, const SearchResult& search,
                  const DrawingNames& names, const std::string& name) {
  std::string fileName = name;
  if (!settings.DrawingExt.empty()) fileName += "." + settings.DrawingExt;
  if (NamesRedirection(search.SearchDir) || NamesRedirection(name) ||
      NamesDevice(name))
    RefuseBatchName(names, search.SearchDir, fileName);
  std::string dosName = DrawingDosName(name, settings.DrawingExt);
  if (!dosName.empty()) CheckDrawingOpens(names, dosName);
}

// The fields are filled as DOS shows the line, with one "%" each; the
// doubling for the batch file follows.
void WriteBoxLine(const std::string& text) {
  WriteFileText(BatchChannel,
                BatchText(FormatLine(BoxLineFormat, {text, BoxRightEdge})),
                true);
}

void WriteDrawingEntry(const RunSettings& settings, const SearchResult& search,
                       const DrawingNames& names, const std::string& name,
                       const std::string& count) {
  CheckDrawing(settings, search, names, name);
  WriteFileText(BatchChannel, BoxTop, true);
  WriteBoxLine("ECHO " + BoxSide + count + " File(s) to complete");
  WriteBoxLine("ECHO " + BoxSide + " Next File is " + name + "." +
               settings.DrawingExt);
  WriteFileText(BatchChannel, BoxBottom, true);
  WriteFileText(BatchChannel,
                BatchText("ACAD " + search.SearchDir + "\\" + name + " RX-1"),
                true);
  WriteFileText(BatchChannel, "STOP2", true);
}

}  // namespace

BatchResult WriteBatchFile(const RunSettings& settings,
                           const SearchResult& search, int32_t drawingCount) {
  BatchResult queued;
  queued.DrawingCount = drawingCount;
  DrawTitleBar(LeftBarPiece(TitleBars), " S T A T U S ",
               RightBarPiece(TitleBars));
  ShowStatusLine(3, " Location = " + search.SearchDir);
  ShowStatusLine(4, " Extension = " + settings.DrawingExt);

  const DrawingNames names =
      ReadDrawingNames(search.SearchDir, settings.DrawingExt, search.Listed);
  // The script is never written in place: where it cannot be replaced,
  // a new batch file would stand beside the previous run's script.
  CheckReplaceable(PlotScriptName(settings.WorkDir));
  // Once begun, a batch file that fails is left empty, never as the old
  // one: a user who missed the report would plot the previous job again.
  OpenOutput(settings.WorkDir + "\\PRT.BAT", BatchChannel,
             OnFailure::LeaveEmpty);
  OpenInput(search.ListFile, ListChannel);
  WriteFileText(BatchChannel, "CLS", true);
  while (!AtEndOfFile(ListChannel)) {
    std::string record = ReadFileLine(ListChannel);
    if (IsEndMark(record)) break;
    WriteDrawingEntry(settings, search, names, DrawingNameOfRecord(record),
                      NumberText(queued.DrawingCount));
    queued.DrawingCount = queued.DrawingCount - 1;
    queued.BatchCount = queued.BatchCount + 1;
    ShowStatusLine(5, " Total Found = " + NumberTextSingle(queued.BatchCount));
  }
  // Ctrl+C typed meanwhile ends the run here, not at the next key.
  BreakIfTyped();
  CloseAll();
  return queued;
}

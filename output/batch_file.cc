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
// environment variable; "%%" stands for one "%".  Appends text so.
void AppendBatchText(std::string& out, std::string_view text) {
  for (size_t start = 0;;) {
    size_t percent = text.find('%', start);
    if (percent == std::string_view::npos) {
      out.append(text.substr(start));
      return;
    }
    out.append(text.substr(start, percent + 1 - start));
    out += '%';
    start = percent + 1;
  }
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
  std::string_view device = name.substr(0, name.find_last_not_of(' ') + 1);
  for (std::string_view known : Devices) {
    if (device.size() != known.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < device.size(); ++i) {
      char c = device[i];
      same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) ==
             known[i];
    }
    if (same) return true;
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
  if (NamesRedirection(search.SearchDir) || NamesRedirection(name) ||
      NamesDevice(name)) {
    std::string fileName = name;
    if (!settings.DrawingExt.empty()) fileName += "." + settings.DrawingExt;
    RefuseBatchName(names, search.SearchDir, fileName);
  }
  std::string dosName = DrawingDosName(name, settings.DrawingExt);
  if (!dosName.empty()) CheckDrawingOpens(names, dosName);
}

// The parts of every entry that do not change from one drawing to the
// next, made once for the stage.
struct EntryParts {
  std::string BoxTop;     // with its line end
  std::string BoxBottom;  // with its line end
  std::string RightHalf;  // the box line's second field, line end too
  std::string CadStart;   // "ACAD folder\", "%" doubled
  std::string CadEnd;     // " RX-1", line end, "STOP2", line end
};

EntryParts MakeEntryParts(const SearchResult& search) {
  EntryParts parts;
  parts.BoxTop = BoxTop + "\r\n";
  parts.BoxBottom = BoxBottom + "\r\n";
  parts.RightHalf = FormatLine(BoxLineFormat, {BoxRightEdge}) + "\r\n";
  AppendBatchText(parts.CadStart, "ACAD " + search.SearchDir + "\\");
  parts.CadEnd = " RX-1\r\nSTOP2\r\n";
  return parts;
}

// A box line's first field: the text as DOS shows it, cut or filled to
// the field, then "%" doubled for the batch file.
void AppendBoxField(std::string& entry, std::string& field,
                    const std::string& rightHalf) {
  field.resize(BoxLineFormat.size(), ' ');
  AppendBatchText(entry, field);
  entry += rightHalf;
}

// Appends the drawing's entry, its name checked first; field is room
// for the box lines' fields, kept from one entry to the next.
void AppendDrawingEntry(std::string& entry, std::string& field,
                        const EntryParts& parts, const RunSettings& settings,
                        const SearchResult& search, const DrawingNames& names,
                        const std::string& name, int32_t count) {
  CheckDrawing(settings, search, names, name);
  entry += parts.BoxTop;
  field.assign("ECHO ").append(BoxSide).append(NumberText(count));
  field.append(" File(s) to complete");
  AppendBoxField(entry, field, parts.RightHalf);
  field.assign("ECHO ").append(BoxSide).append(" Next File is ");
  field.append(name).append(".").append(settings.DrawingExt);
  AppendBoxField(entry, field, parts.RightHalf);
  entry += parts.BoxBottom;
  entry += parts.CadStart;
  AppendBatchText(entry, name);
  entry += parts.CadEnd;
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
  const EntryParts parts = MakeEntryParts(search);
  // The entries go to the file in large blocks.
  constexpr size_t Block = 1024 * 1024;
  std::string entries = "CLS\r\n";
  std::string field, status;
  while (!AtEndOfFile(ListChannel)) {
    std::string record = ReadFileLine(ListChannel);
    if (IsEndMark(record)) break;
    AppendDrawingEntry(entries, field, parts, settings, search, names,
                       DrawingNameOfRecord(record), queued.DrawingCount);
    queued.DrawingCount = queued.DrawingCount - 1;
    queued.BatchCount = queued.BatchCount + 1;
    status.assign(" Total Found = ")
        .append(NumberTextSingle(queued.BatchCount));
    ShowStatusLine(5, status);
    if (entries.size() >= Block) {
      WriteFileText(BatchChannel, entries, false);
      entries.clear();
    }
  }
  WriteFileText(BatchChannel, entries, false);
  // Ctrl+C typed meanwhile ends the run here, not at the next key.
  BreakIfTyped();
  CloseAll();
  return queued;
}

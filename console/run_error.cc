#include "console/run_error.h"

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/dos/channels.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/terminal/terminal.h"
#include "console/dos/text_rules.h"

namespace {

constexpr std::string_view ModuleName = "RUNPLOT";
constexpr long PauseMilliseconds = 200;

struct Message {
  int Code;
  std::string_view Text;
};

constexpr Message Messages[] = {
    {5, "Illegal function call"},    {7, "Out of memory"},
    {52, "Bad file name or number"}, {53, "File not found"},
    {54, "Bad file mode"},           {55, "File already open"},
    {57, "Device I/O error"},        {61, "Disk full"},
    {62, "Input past end of file"},  {64, "Bad file name"},
    {67, "Too many files"},          {70, "Permission denied"},
    {71, "Disk not ready"},          {72, "Disk-media error"},
    {75, "Path/File access error"},  {76, "Path not found"},
};

void Pause(long milliseconds) {
  struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000};
  while (nanosleep(&wait, &wait) != 0) {
  }
}

// The stage's statement that the console is carrying out, while a
// CallerScope is open.
struct StageCall {
  bool Active = false;
  CodeLocation Where;
};
StageCall Caller;

CodeLocation ReportedLocation(const CodeLocation& where) {
  return Caller.Active ? Caller.Where : where;
}

}  // namespace

CallerScope::CallerScope(const CodeLocation& where)
    : Outermost(!Caller.Active) {
  if (Outermost) Caller = StageCall{true, where};
}

CallerScope::~CallerScope() {
  if (Outermost) Caller = StageCall{};
}

void RaiseError(int code, CodeLocation where) {
  throw RunTimeError{code, ReportedLocation(where)};
}

void RaiseBreak(CodeLocation where) {
  throw RunTimeError{BreakError, ReportedLocation(where)};
}

void EndProgram(CodeLocation where) {
  CallerScope caller(where);
  CloseAll();
  throw ProgramEnd{0};
}

std::string_view ErrorMessage(int code) {
  if (code == BreakError) return "*Break*";
  for (const Message& message : Messages) {
    if (message.Code == code) return message.Text;
  }
  return "Unprintable error";
}

std::string CodeAddress(const CodeLocation& where) {
  // The file's own name and the line, not the build's folders, so that
  // an address stays the same wherever the program was built.
  std::string_view file = where.file_name();
  size_t slash = file.rfind('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : file) mix(static_cast<unsigned char>(c));
  for (uint32_t line = where.line(); line != 0; line >>= 8) mix(line & 0xFF);
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", hash >> 16, hash & 0xFFFF);
  return text;
}

int ReportRunError(const RunTimeError& error) {
  std::string report(ErrorMessage(error.Code));
  if (error.Code == BreakError) {
    FlushKeys();
  } else {
    report += " in module " + FitText(ModuleName, 8) + " at address " +
              CodeAddress(error.Where);
    LineEnd();
  }
  WriteText(report, true);
  DiscardUnfinishedOutput();
  if (OutputRedirected()) HostErrorLine(report);
  if (!InputRedirected() && !OutputRedirected()) {
    LineEnd();
    WriteText("Hit any key to return to system", false);
    // Keys typed before the question can be seen are not its answer: the
    // pause lets those in flight arrive, the flush drops them, and only
    // then does the wait show the question.
    Pause(PauseMilliseconds);
    FlushKeys();
    try {
      WaitKey();
    } catch (const RunTimeError&) {
      // No key can come any more: the report is complete without one.
    }
    LineEnd();
  }
  return error.Code == BreakError ? 130 : error.Code;
}

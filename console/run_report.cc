#include "console/run_report.h"

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/dos/channels.h"
#include "console/dos/host_errors.h"
#include "console/dos/text_rules.h"
#include "console/host.h"
#include "console/inert_text.h"
#include "console/pc/cp437.h"
#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/retry_interrupted.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/terminal.h"
#include "console/write_all.h"

namespace {

constexpr std::string_view ModuleName = "RUNPLOT";
constexpr long PauseMilliseconds = 200;

struct Message {
  int Code;
  std::string_view Text;
};

constexpr Message Messages[] = {
    {ErrorNumber::IllegalFunctionCall, "Illegal function call"},
    {ErrorNumber::OutOfMemory, "Out of memory"},
    {ErrorNumber::BadFileNameOrNumber, "Bad file name or number"},
    {ErrorNumber::FileNotFound, "File not found"},
    {ErrorNumber::BadFileMode, "Bad file mode"},
    {ErrorNumber::FileAlreadyOpen, "File already open"},
    {ErrorNumber::DeviceIoError, "Device I/O error"},
    {ErrorNumber::FileAlreadyExists, "File already exists"},
    {ErrorNumber::DiskFull, "Disk full"},
    {ErrorNumber::InputPastEndOfFile, "Input past end of file"},
    {ErrorNumber::BadFileName, "Bad file name"},
    {ErrorNumber::TooManyFiles, "Too many files"},
    {ErrorNumber::PermissionDenied, "Permission denied"},
    {ErrorNumber::DiskNotReady, "Disk not ready"},
    {ErrorNumber::DiskMediaError, "Disk-media error"},
    {ErrorNumber::PathFileAccessError, "Path/File access error"},
    {ErrorNumber::PathNotFound, "Path not found"},
};

void Pause(long milliseconds) {
  struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000};
  // A signal's interruption leaves what is left of the pause in wait.
  RetryInterrupted([&] { return nanosleep(&wait, &wait); });
}

}  // namespace

std::string_view ErrorMessage(int code) {
  // Break has no entry in Messages and is answered first; without this line it would come out as
  // "Unprintable error".
  if (code == ErrorNumber::Break) return "*Break*";
  for (const Message& message : Messages) {
    if (message.Code == code) return message.Text;
  }
  return "Unprintable error";
}

std::string CodeAddress(const CodeLocation& where) {
  return CodeAddress(where.file_name(), where.line());
}

std::string CodeAddress(std::string_view file, unsigned line) {
  // The file's own name and the line, not the build's folders, so that
  // an address stays the same wherever the program was built.
  size_t slash = file.rfind('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  // 32-bit FNV-1a over the file name and then the line; the unsigned product wraps by design. Two
  // places can in principle share an address, since it is a hash and not a position.
  uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : file) mix(static_cast<unsigned char>(c));
  for (uint32_t rest = line; rest != 0; rest >>= 8) mix(rest & 0xFF);
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", hash >> 16, hash & 0xFFFF);
  return text;
}

int ReportRunError(const RunTimeError& error) {
  std::string report(ErrorMessage(error.Code));
  if (error.Code == ErrorNumber::Break) {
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
    // *Break* shows at once, before the pause: the user who typed Ctrl+C
    // sees it taken, however long the stage had kept the screen still.
    if (error.Code == ErrorNumber::Break) ActiveHost().DrawBeforeBlocking();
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
  return error.Code == ErrorNumber::Break ? 130 : error.Code;
}

std::string ErrorWhereLine(const RunTimeError& error, bool utf8) {
  std::string line = "runplot: ";
  line += ErrorMessage(error.Code);
  line += " (" + std::to_string(error.Code) + ")";
  const FileNames& file = error.File;
  if (!file.Dos.empty()) {
    line += ": ";
    if (utf8) {
      line += Cp437ToUtf8(file.Dos);
    } else {
      for (char c : file.Dos) line += Cp437ToAscii(static_cast<uint8_t>(c));
    }
  }
  if (!file.Dos.empty() && !file.Host.empty()) {
    line += " is " + InertText(file.Host, utf8);
  }
  return line + "\n";
}

void ReportErrorWhere(const RunTimeError& error) {
  if (error.Code == ErrorNumber::Break) return;
  WriteAll(STDERR_FILENO, ErrorWhereLine(error, LocaleIsUtf8()));
}

int ReportLostScreen(int hostErrno, int status) {
  return ReportLostOutput("the last screen", hostErrno, status);
}

int ReportLostOutput(std::string_view what, int hostErrno, int status) {
  int code = ErrorNumberOfErrno(hostErrno) == ErrorNumber::DiskFull
                 ? ErrorNumber::DiskFull
                 : ErrorNumber::DeviceIoError;
  std::string line = "runplot: ";
  line += ErrorMessage(code);
  line += " (" + std::to_string(code) + "): ";
  line += what;
  line += ", on standard output: ";
  line += std::strerror(hostErrno);
  WriteAll(STDERR_FILENO, line + "\n");
  return status != 0 ? status : code;
}

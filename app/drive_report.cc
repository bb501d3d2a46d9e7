/*
 * Writes the drive listing to standard output, or the notes on drives to standard error, worded
 * for the locale's character set.
 */
#include "app/drive_report.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/dos/dosbox_conf.h"
#include "console/dos/drive_map.h"
#include "console/run_report.h"
#include "console/terminal/locale_codeset.h"
#include "console/write_all.h"

int ShowDrives() {
  bool utf8 = LocaleIsUtf8();
  std::string problem = CheckDosBoxConf(utf8);
  if (!problem.empty()) {
    WriteAll(STDERR_FILENO, "runplot: " + problem + "\n");
    return 1;
  }
  // A closed pipe fails the write rather than ending the process.
  signal(SIGPIPE, SIG_IGN);
  if (WriteAll(STDOUT_FILENO, DriveListing(utf8))) return 0;
  // errno is still the failed write's here; a call put between the two could change it.
  return ReportLostOutput("the drives", errno, 0);
}

void ReportDrives(std::string_view errorDosPath) {
  bool utf8 = LocaleIsUtf8();
  std::string lines = UnmappedDriveLine(errorDosPath, utf8);
  const char* drawings = std::getenv("DRAWINGS");
  if (drawings != nullptr) {
    std::string line = UnmappedDriveLine(drawings, utf8);
    // When both paths give the same text, empty or not, it goes out once.
    if (line != lines) lines += line;
  }
  lines += DriveNotes(utf8);
  if (!lines.empty()) WriteAll(STDERR_FILENO, lines);
}

// runplot: prepares an unattended plotting run of CAD drawings.

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>

#include "app/drive_report.h"
#include "app/main_sequence.h"
#include "app/program_arguments.h"
#include "app/program_info.h"
#include "console/dos/dos_name_rules.h"
#include "console/dos/dosbox_conf.h"
#include "console/dos/environment.h"
#include "console/dos/output_replacement.h"
#include "console/retry_interrupted.h"
#include "console/run_report.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/show_keys.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_host.h"
#include "console/write_all.h"

namespace {

// A closed standard descriptor would be taken by the next file or pipe
// the program opens, which would then be read as the keyboard or written
// as the screen.  /dev/null stands in: a closed input reads as an empty
// pipe, a closed output takes the screen as a redirected one would.
void OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = RetryInterrupted([&] {
      return open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    });
    if (opened >= 0 && opened != fd) {
      RetryInterrupted([&] { return dup2(opened, fd); });
      close(opened);
    }
  }
}

struct RunOutcome {
  int Status = 0;
  std::optional<RunTimeError> Error;  // the run-time error it ended with
};

// Runs the stages and turns every way out of them into an exit status.
RunOutcome RunProgram() {
  try {
    try {
      RunMainSequence(ReadRunSettings());
    } catch (const std::bad_alloc&) {
      RaiseError(ErrorNumber::OutOfMemory);
    }
  } catch (const ProgramEnd& end) {
    return {end.Status, std::nullopt};
  } catch (const RunTimeError& error) {
    return {ReportRunError(error), error};
  }
  return {};
}

// The options that print and end.  Output that standard output does not
// take (a full disk, a closed pipe) is an error with its line, as the
// last screen's is, never a silent success.
int RunInformationOption(ProgramAction action) {
  // A closed pipe fails the write rather than ending the process.
  signal(SIGPIPE, SIG_IGN);
  if (action == ProgramAction::ShowKeys) {
    int writeError = 0;
    int status = RunShowKeys(writeError);
    return writeError != 0 ? ReportLostOutput("the key codes", writeError, 0)
                           : status;
  }
  bool help = action == ProgramAction::Help;
  if (WriteAll(STDOUT_FILENO, help ? HelpText() : VersionText())) return 0;
  return ReportLostOutput(help ? "the help" : "the version", errno, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // One malloc arena for every thread: the threads that allocate (a
  // listing made aside while this one waits) never allocate side by
  // side, and an arena of their own would cost a 128 MiB mapping, its
  // trimming and its first pages in every run.  Refused, it costs only
  // that memory.
  if (mallopt(M_ARENA_MAX, 1) == 0) {
    // The run goes on with the default arenas.
  }
  OpenClosedStandardDescriptors();
  ProgramArguments arguments = ReadProgramArguments(argc, argv);
  switch (arguments.Action) {
    case ProgramAction::Run:
      break;
    case ProgramAction::RefuseOption:
      // Refused before anything is read or written.
      WriteAll(STDERR_FILENO,
               UnknownOptionLine(arguments.Refused, LocaleIsUtf8()));
      return 2;
    case ProgramAction::Help:
    case ProgramAction::Version:
    case ProgramAction::ShowKeys:
      return RunInformationOption(arguments.Action);
    case ProgramAction::ShowDrives:
      return ShowDrives();
  }
  SetCommandArguments(static_cast<int>(arguments.Arguments.size()),
                      arguments.Arguments.data());
  // Settings that would only fail later are reported before the screen
  // starts, where the message can be read.
  std::string problem = CheckDosNameRules(LocaleIsUtf8());
  if (problem.empty()) problem = CheckDosBoxConf(LocaleIsUtf8());
  if (!problem.empty()) {
    std::fprintf(stderr, "runplot: %s\n", problem.c_str());
    return 1;
  }
  if (int status = StartHost()) return status;
  RunOutcome outcome = RunProgram();
  int screenError = StopHost();
  // With the terminal given back, standard error says where the run
  // failed and whether its last screen was lost.
  if (outcome.Error) ReportErrorWhere(*outcome.Error);
  WriteAll(STDERR_FILENO, LeftoversNotice(LocaleIsUtf8()));
  ReportDrives(outcome.Error ? outcome.Error->File.Dos : std::string());
  if (screenError != 0)
    outcome.Status = ReportLostScreen(screenError, outcome.Status);
  // Ctrl+C at a question ends the program as the signal would, so that
  // the user's shell stops its command list too.
  if (outcome.Error && outcome.Error->Code == ErrorNumber::Break)
    EndBySignal(SIGINT);
  return outcome.Status;
}

#include "console/dos/builtin_shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/dos/command_line.h"
#include "console/dos/dir_command.h"
#include "console/dos/dos_path.h"
#include "console/dos/file_holds.h"
#include "console/dos/file_names.h"
#include "console/dos/host_errors.h"
#include "console/dos/link_destination.h"
#include "console/dos/regular_file.h"
#include "console/dos/sort_command.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"
#include "console/write_all.h"

namespace {

const std::string BadCommand = "Bad command or file name\r\n";

bool IsPlainSort(std::string_view command) {
  std::string_view argument;
  return MatchCommandWord(command, "SORT", &argument) && argument.empty();
}

std::string RunCommand(std::string_view command, const std::string& input) {
  std::string_view argument;
  if (command.empty()) return {};
  if (MatchCommandWord(command, "DIR", &argument)) return DirListing(argument);
  if (IsPlainSort(command)) return SortText(input);
  return BadCommand;
}

// A redirection's open file, with its path for removing what a failed
// write leaves.
struct Redirection {
  int Fd = -1;
  std::string HostPath;
};

// An existing file of the name in any letter case is replaced in place;
// a new one gets the upper-case name.  Fd -1 when it may not or cannot
// be written: a read-only file (no owner write permission, whoever runs
// the program), anything but an ordinary file, or a folder another run
// holds.  Raised instead: no free descriptor (67), since then the
// interpreter cannot work at all; a link leading out of every drive's
// folder (75), never written through; and a file that cannot be emptied
// (its error), which would otherwise be read as this command's output.
Redirection OpenRedirection(std::string_view dosName) {
  if (dosName.empty()) return {};
  ResolvedPath resolved = ResolveDosPath(dosName, false);
  if (FolderUnreadable(resolved.Error)) RaiseError(resolved.Error);
  if (resolved.Error != 0 || resolved.LastName.empty()) return {};
  int held = HoldFolderOfView(resolved.HostFolder);
  if (held == ErrorNumber::TooManyFiles) RaiseError(ErrorNumber::TooManyFiles);
  if (held != 0) return {};
  std::string hostPath = HostPathOf(resolved);
  // Learnt from the listing: no entry of the name, so no link and
  // nothing there yet.
  bool absent = resolved.KnownPlainFile && resolved.HostEntry.empty();
  if (!absent && LinkLeadsOutOfTheDrives(hostPath))
    RaiseError(ErrorNumber::PathFileAccessError);
  struct stat info;
  if (!absent && stat(hostPath.c_str(), &info) == 0 &&
      (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0))
    return {};
  OpenedFile file = OpenRegularFile(hostPath, O_WRONLY | O_CREAT, absent);
  if (file.Error == ErrorNumber::TooManyFiles) RaiseError(file.Error);
  if (file.Error != 0) return {};
  NoteHostFileMade(hostPath);
  if (RetryInterrupted([&] { return ftruncate(file.Fd, 0); }) != 0) {
    int failure = errno;
    close(file.Fd);
    RaiseError(ErrorNumberOfErrno(failure));
  }
  return {file.Fd, hostPath};
}

// Closes the redirection's file once its output is written (written
// false, errno set, when a write failed).  A failure of either removes
// the file, so that no cut-short listing is left to be read, and raises
// its error: 61 for a full disk, 57 for a device error.
void FinishRedirection(const Redirection& file, bool written) {
  int failure = written ? 0 : errno;
  // Emptied first, in case the name is a link that removing leaves.
  if (failure != 0 &&
      RetryInterrupted([&] { return ftruncate(file.Fd, 0); }) != 0) {
    // Removing it below is what counts.
  }
  if (close(file.Fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return;
  RetryInterrupted([&] { return unlink(file.HostPath.c_str()); });
  NoteHostFileGone(file.HostPath);
  RaiseError(ErrorNumberOfErrno(failure));
}

// The sort's progress may end the run (Ctrl+C, host.h): no part of the
// file is left behind then either.
bool WriteSortedOrRemove(const Redirection& file, const std::string& text) {
  try {
    return WriteSortedText(file.Fd, text);
  } catch (...) {
    close(file.Fd);
    RetryInterrupted([&] { return unlink(file.HostPath.c_str()); });
    throw;
  }
}

}  // namespace

std::string RunBuiltinCommand(std::string_view commandLine) {
  CommandLine parts = SplitCommandLine(commandLine);
  std::string output = RunCommand(parts.First, {});
  if (parts.Piped && parts.Redirected && IsPlainSort(parts.Second)) {
    // Sorted straight into the file: a listing of a large folder is then
    // held once, not twice.
    FileScope concerned(NamesOfDosFile(parts.Target));
    Redirection file = OpenRedirection(parts.Target);
    if (file.Fd < 0) return {};
    FinishRedirection(file, WriteSortedOrRemove(file, output));
    return {};
  }
  if (parts.Piped) output = RunCommand(parts.Second, output);
  if (!parts.Redirected) return output;
  FileScope concerned(NamesOfDosFile(parts.Target));
  Redirection file = OpenRedirection(parts.Target);
  if (file.Fd < 0) return {};
  FinishRedirection(file, WriteAll(file.Fd, output));
  return {};
}

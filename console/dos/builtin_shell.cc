#include "console/dos/builtin_shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/dos/command_line.h"
#include "console/dos/dir_command.h"
#include "console/dos/dos_path.h"
#include "console/dos/file_holds.h"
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

// An existing file of the name in any letter case is replaced in place;
// a new one gets the upper-case name.  -1 when it may not or cannot be
// written: a read-only file (no owner write permission, whoever runs the
// program), anything but an ordinary file, or a folder another run
// holds.  Without a free descriptor the interpreter cannot work at all,
// and the run ends with error 67 rather than with a listing that merely
// seems to be missing.
int OpenRedirection(std::string_view dosName) {
  if (dosName.empty()) return -1;
  ResolvedPath resolved = ResolveDosPath(dosName, false);
  if (resolved.Error == ErrorNumber::TooManyFiles)
    RaiseError(ErrorNumber::TooManyFiles);
  if (resolved.Error != 0 || resolved.LastName.empty()) return -1;
  int held = HoldFolder(resolved.HostFolder);
  if (held == ErrorNumber::TooManyFiles) RaiseError(ErrorNumber::TooManyFiles);
  if (held != 0) return -1;
  std::string hostPath = HostPathOf(resolved);
  struct stat info;
  if (stat(hostPath.c_str(), &info) == 0 &&
      (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0))
    return -1;
  int error = 0;
  int file = OpenRegularFile(hostPath, O_WRONLY | O_CREAT, &error);
  if (error == ErrorNumber::TooManyFiles) RaiseError(ErrorNumber::TooManyFiles);
  if (file >= 0 && RetryInterrupted([&] { return ftruncate(file, 0); }) != 0) {
    close(file);
    return -1;
  }
  return file;
}

}  // namespace

std::string RunBuiltinCommand(std::string_view commandLine) {
  CommandLine parts = SplitCommandLine(commandLine);
  std::string output = RunCommand(parts.First, {});
  if (parts.Piped && parts.Redirected && IsPlainSort(parts.Second)) {
    // Sorted straight into the file: a listing of a large folder is then
    // held once, not twice.
    int file = OpenRedirection(parts.Target);
    if (file < 0) return {};
    WriteSortedText(file, output);
    close(file);
    return {};
  }
  if (parts.Piped) output = RunCommand(parts.Second, output);
  if (!parts.Redirected) return output;
  int file = OpenRedirection(parts.Target);
  if (file < 0) return {};
  WriteAll(file, output);
  close(file);
  return {};
}

#include "console/dos/shell.h"

#include <string>

#include "console/dos/builtin_shell.h"
#include "console/dos/dos_path.h"
#include "console/dos/environment.h"
#include "console/host.h"
#include "console/run_error.h"

namespace {

void RunHostShell(const std::string& program, std::string_view commandLine) {
  HostProgramEnd end =
      ActiveHost().RunProgram(program, {"/C", HostNameFromDos(commandLine)});
  // The program may have changed any folder.
  ForgetKeptFolders();
  switch (end) {
    case HostProgramEnd::Ran:
      return;
    case HostProgramEnd::OutOfMemory:
      RaiseError(ErrorNumber::OutOfMemory);
    case HostProgramEnd::CannotStart:
      RaiseError(ErrorNumber::IllegalFunctionCall);
  }
}

}  // namespace

void RunShell(std::string_view commandLine, CodeLocation where) {
  CallerScope caller(where);
  if (commandLine.size() > MaxCommandLine)
    RaiseError(ErrorNumber::IllegalFunctionCall);
  std::string comspec = GetEnv("COMSPEC");
  // The built-in interpreter lists a folder, which on a slow drive may
  // take seconds: the screen shows what is being done meanwhile.
  ActiveHost().DrawBeforeBlocking();
  if (comspec.empty()) {
    RunBuiltinCommand(commandLine);
    return;
  }
  RunHostShell(comspec, commandLine);
}

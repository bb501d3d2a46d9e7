// Command lines for tests of the DOS shell, and the error a line raises.
#pragma once

#include <string>
#include <string_view>

#include "console/dos/shell.h"
#include "console/run_error.h"

// The run-time error RunShell raises for the line, 0 when none.
inline int ErrorOf(std::string_view commandLine) {
  try {
    RunShell(commandLine);
  } catch (const RunTimeError& error) {
    return error.Code;
  }
  return 0;
}

// "DIR C:\" + name + "\*.DWG | SORT > tmp." of exactly length characters.
inline std::string SearchLineOfLength(size_t length) {
  std::string fixed = "DIR C:\\\\*.DWG | SORT > tmp.";
  return "DIR C:\\" + std::string(length - fixed.size(), 'A') +
         "\\*.DWG | SORT > tmp.";
}

// The names an error report gives a file: its full DOS name and the
// host path that stands for it.
#pragma once

#include <string_view>

#include "console/dos/dos_path.h"
#include "console/run_error.h"

// The names of a DOS name the program opens or deletes.  A name whose
// folders do not all exist is named as far as they do and then as
// given ("C:\NOWHERE\DWGS\PRT.BAT" is the drive's folder followed by
// NOWHERE/DWGS/PRT.BAT); a name that leads to no host folder at all (no
// such drive, a bad name) gets the DOS name alone.
FileNames NamesOfDosFile(std::string_view dosName);

// The names of a name already resolved without error.
FileNames NamesOfResolved(const ResolvedPath& resolved,
                          std::string_view dosName);

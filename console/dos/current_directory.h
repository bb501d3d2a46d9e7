// The host's current directory, the folder a relative host path and
// drive C: start from.
#pragma once

#include <string>

// getcwd's answer, however long; "." when there is none.
std::string CurrentDirectory();

// The DIR command of the built-in interpreter.
#pragma once

#include <string>
#include <string_view>

// The DOS listing of a path: a folder, a folder and a pattern ("*.DWG")
// or one name, in DOS 3.3 form (see dir_command.cc), with CR LF line
// ends.  A missing folder, a missing drive or a path that is no DOS name
// give the DOS messages inside the listing; DIR itself fails only when no
// descriptor is left to read a folder with (error 67).
std::string DirListing(std::string_view dosPath);

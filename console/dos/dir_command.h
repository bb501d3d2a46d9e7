// The DIR command of the built-in interpreter.
#pragma once

#include <string>
#include <string_view>

// The DOS listing of a path: a folder, a folder and a pattern ("*.DWG")
// or one name, in DOS 3.3 form (see dir_command.cc), with CR LF line
// ends.  A missing folder, a missing drive or a path that is no DOS name
// give the DOS messages inside the listing.  DIR itself fails when no
// descriptor is left to read a folder with (error 67), and when reading
// the folder or examining an entry fails part way (the error's number,
// 57 for a failing drive): a shorter listing would pass for the whole
// folder.  An entry gone meanwhile, a dangling link or one the user may
// not look at is left out instead.  A slow folder's entries are examined
// side by side (folder_examination.h), with the same listing.
std::string DirListing(std::string_view dosPath);

// The DIR command of the built-in interpreter.
#pragma once

#include <string>
#include <string_view>

// The DOS listing of a path: a folder, a folder and a pattern ("*.DWG")
// or one name, in DOS 3.3 form (see dir_command.cc), with CR LF line
// ends.  A missing folder, a missing drive or a path that is no DOS name
// give the DOS messages inside the listing.  DIR itself fails when no
// descriptor is left to read a folder with (error 67), and when reading
// the folder fails part way (the error's number, 57 for a device error):
// a listing that stopped early would pass for a smaller folder.  A slow
// folder's entries are examined side by side (folder_examination.h),
// with the same listing.
std::string DirListing(std::string_view dosPath);

// Whether an entry whose examination (stat) fails with this errno is
// left out of the listing rather than failing it: it went away since
// the folder was read, or it is a link to nothing (ENOENT), it may not
// be looked at (EACCES), or its links go round in a loop (ELOOP).
bool ExaminationSkipsEntry(int error);

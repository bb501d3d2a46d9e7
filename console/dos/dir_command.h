// The DIR command of the built-in interpreter.
#pragma once

#include <string>
#include <string_view>

// The DOS listing of a path (a folder, a folder and a pattern, or one
// name) with CR LF line ends; a name DOS cannot find gives DOS's message
// inside the listing.  A folder that cannot be read for want of a
// descriptor (67), or whose reading fails part way, raises instead: a
// listing that stopped early would pass for a smaller folder.  The
// listing is made aside (abandonable_work.h): Ctrl+C ends the wait.
std::string DirListing(std::string_view dosPath);

// Whether an entry whose examination (stat) fails with this errno is
// left out of the listing rather than failing it: it went away since
// the folder was read, or it is a link to nothing (ENOENT), it may not
// be looked at (EACCES), or its links go round in a loop (ELOOP).
bool ExaminationSkipsEntry(int error);

// Opening a file that must be an ordinary file.
//
// A FIFO, a device, a socket or a folder in a file's place is refused
// with 75 "Path/File access error" rather than used: a FIFO would block
// the run for good, a device such as /dev/zero would read without end,
// and DOS knows such names only as files it may not touch.  Links are
// followed.  Opening never blocks: the descriptor is opened with
// O_NONBLOCK, which is cleared once the file is known to be ordinary.
#pragma once

#include <string>

struct OpenedFile {
  int Error = 0;  // the DOS error number; 53 when the file does not exist
  int Fd = -1;    // the descriptor when Error is 0
};

// Opens hostPath with the flags (O_RDONLY, O_WRONLY, optionally O_CREAT
// for a new file of mode 0666 less the umask), close-on-exec and never
// as a controlling terminal.  With lookedAt the caller knows the entry to
// be an ordinary file, or no entry at all, and the look before opening
// is left out; the look after opening is made all the same.
OpenedFile OpenRegularFile(const std::string& hostPath, int flags,
                           bool lookedAt = false);

// Whether the path, links followed, is something other than an
// ordinary file (false when it does not exist).
bool IsNotAFile(const std::string& hostPath);

// Whether the path, links followed, is a folder.
bool IsFolder(const std::string& hostPath);

// Drives from a DOSBox configuration file (RUNPLOT_DOSBOX_CONF=FILE), so
// that runplot and DOSBox read one mapping.
//
// The "mount" lines of the file's [autoexec] section map drives to host
// folders: "mount c ~/dos", "mount d "/a path"", options such as
// "-t cdrom" or "-label X" ignored.  "~" is $HOME, a relative folder is
// taken from the current directory, as a DOSBox started there does.
// Other commands, "imgmount" among them, and "mount -u" are ignored.
#pragma once

#include <string>

// The host folder the file mounts as drive (an upper-case letter); empty
// when the variable is unset, the file mounts no such drive or cannot be
// read (CheckDosBoxConf reports that before a run starts).
std::string DosBoxConfDrive(char drive);

// Empty when RUNPLOT_DOSBOX_CONF is unset or its file is understood, else
// the message for standard error, naming the file and the line.
std::string CheckDosBoxConf();

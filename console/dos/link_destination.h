// Where a link among the program's files leads, and whether the program
// may write through it.
//
// A link that leads into a drive's folder (or the current directory) is
// followed as a DOS user would expect of the file it stands for; one
// that leads anywhere else is refused before anything is written, so
// that a planted link cannot turn a DOS file name into a write to any
// file of the host.
#pragma once

#include <string>

// The host path that writing hostPath reaches, every link of the last
// component followed, its folder with links resolved, even when the last
// link leads to nothing yet.  hostPath itself when it is no link.  Empty,
// with errno set, when a link cannot be read or the links go round.
std::string LinkDestination(const std::string& hostPath);

// Whether hostPath is a link whose destination lies outside every
// drive's folder and the current directory, or cannot be found out.
bool LinkLeadsOutOfTheDrives(const std::string& hostPath);

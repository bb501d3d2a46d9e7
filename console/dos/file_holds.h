// Holding the folders of the run's files against other runs.
//
// Two runs in one folder would write and delete each other's listing,
// list and batch files.  So a run holds the folder of every file it
// opens or deletes, from that first use to the end of the run: an
// exclusive flock(2) on a descriptor of the folder that stays open
// (close-on-exec, so a shell program started meanwhile does not carry
// it).  The kernel drops the lock when the process ends, however it
// ends, so a killed run never leaves a hold behind, and no lock file is
// left in the user's folders.  Holding whole folders is coarser than
// holding names, but a lock on the files themselves would be lost each
// time a file is replaced by rename.
//
// A folder that cannot be locked at all (no read permission, a file
// system without locks) is used unheld, as a program that knows nothing
// of holds would use it.
#pragma once

#include <string>

// 0 when the run now holds the folder or it cannot be held; 70 when
// another live run holds it; 67 when no descriptor is free for it.
int HoldFolder(const std::string& hostFolder);

// Whether this run holds the folder: only then may it take the
// temporary files it finds there for leftovers of runs that died.
bool HoldsFolder(const std::string& hostFolder);

// Whether this run holds the folder and has not yet looked through it
// for leftovers since it holds it: a number to give LeftoversSwept once
// a look saw the whole folder, else -1.  Once held and swept no other
// run leaves a temporary file there.
int LeftoversDue(const std::string& hostFolder);
void LeftoversSwept(int due);

// Lets go of every hold (for tests; a run's holds end with the process).
void ReleaseHolds();

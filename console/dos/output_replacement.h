// Replacing a file only once its new contents are complete.
//
// An output file is written to a temporary file beside its target and
// renamed over it when finished, so that a run ending half-way leaves
// the old file whole.  Where that cannot work the file is written in
// place: a writable file in a folder that refuses new files, and a link
// to a file not yet there.  Only ordinary files are written: a FIFO, a
// device or a folder in the target's place is error 75.
//
// Before a temporary file is made in a folder that the run holds
// (file_holds.h), the temporary files that killed runs left there are
// removed.
#pragma once

#include <string>

struct PendingOutput {
  int Fd = -1;
  std::string Target;       // the file that finishing replaces, links
                            // followed
  bool Beside = false;      // Fd is a temporary file beside Target
  bool EmptyFirst = false;  // in place: empty Target before the first
                            // write, or at the finish if none came
};

// Opens the output for hostPath.  slot (1..255) keeps the temporary
// file's name where a signal handler can find it.  Returns 0 or the
// error number: 75 for a read-only file (no owner write permission) or
// anything but an ordinary file, else the number of the host's refusal.
int BeginOutput(const std::string& hostPath, int slot, PendingOutput& output);

// Moves the finished file into place and closes it.  Returns 0 or the
// error number; on an error the temporary file is gone.
int FinishOutput(int slot, PendingOutput& output);

// Closes the output and removes its temporary file, leaving the target
// as it was.
void AbandonOutput(int slot, PendingOutput& output);

// Removes every temporary file still recorded.  Async-signal-safe.
void AbandonOutputsFromSignal();

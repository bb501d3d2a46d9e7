// Replacing a file only once its new contents are complete.
//
// An output is written to a temporary file beside its target and renamed
// over it when finished, so that a run ending half-way leaves the old
// file whole.  Where the folder takes no new file, what the output may do
// depends on what its failure is to leave (OnFailure): one that must keep
// the old file is refused before the file is touched, one that may leave
// it empty is written in place.  Temporary files that killed runs left
// in a folder this run holds (file_holds.h) are removed before a new one
// is made there.
#pragma once

#include <string>

// When a folder's reading failed while its leftovers were looked for,
// they stay (a later run removes them) and the run goes on: this is the
// standard error line that says so, for the end of the run once the
// terminal is given back; empty when all went well.  Host names are
// made inert (inert_text.h).
std::string LeftoversNotice(bool utf8);

// What a failed output leaves of its target, once the output is open.
enum class OnFailure {
  KeepOld,     // the target as it was
  LeaveEmpty,  // an empty target: the old contents are stale by now
};

struct PendingOutput {
  int Fd = -1;
  std::string Target;       // the file that finishing replaces, links
                            // followed
  bool Beside = false;      // Fd is a temporary file beside Target
  bool EmptyFirst = false;  // in place: Target is still untouched, to be
                            // emptied before the first write, or at the
                            // finish if none came
  OnFailure Failure = OnFailure::KeepOld;
};

// An output begun, or the error number that refused it.
struct BegunOutput {
  int Error = 0;
  PendingOutput Output;
};

// Opens the output for hostPath.  slot (1..255) keeps the temporary
// file's name where a signal handler can find it.  Refused with 75 for a
// read-only file (no owner write permission), anything but an ordinary
// file, or a file that could only be written in place while its failure
// is to keep it; else with the number of the host's refusal.  realPath,
// when the caller knows it, is hostPath with its links resolved; absent
// says that the caller knows no entry of the name to be there.
BegunOutput BeginOutput(const std::string& hostPath, int slot,
                        OnFailure onFailure,
                        const std::string& realPath = std::string(),
                        bool absent = false);

// Whether an output for hostPath could replace its file by renaming:
// 0, or 75 when the folder it would be replaced in takes no new file
// (links followed, as BeginOutput follows them).  Other refusals are
// BeginOutput's to find.
int ReplacementRefused(const std::string& hostPath);

// Called before every write: empties a target written in place before
// its first one.  Returns 0 or the error number.
int PrepareWrite(int slot, PendingOutput& output);

// Moves the finished file into place and closes it.  Returns 0 or the
// error number; on an error the output is abandoned as its Failure says.
int FinishOutput(int slot, PendingOutput& output);

// Closes the output unfinished and removes its temporary file.  The
// target is left as `leaves` says; a target written in place that was
// touched already can only be emptied.
void AbandonOutput(int slot, PendingOutput& output, OnFailure leaves);

// Removes every temporary file still recorded and empties every target
// being written in place, so that a signal leaves no file cut short.
// Async-signal-safe.
void AbandonOutputsFromSignal();

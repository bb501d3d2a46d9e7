// console/dos/: DOS on Linux: names, files, shell, DIR, SORT, text rules.
//
// Sequential text files by channel number, DOS style: DOS names
// (dos_path.h), DOS line ends and end-of-data byte.  Every failure
// raises its run-time error, so a caller that returns has what it asked
// for.  An output replaces its target only when closed
// (output_replacement.h), so that a run ending early leaves the old file
// whole; every folder touched is held against other runs (file_holds.h).
#pragma once

#include <sys/types.h>
#include <time.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos/output_replacement.h"
#include "console/run_error.h"

constexpr int MaxChannel = 255;
constexpr int MaxLineLength = 32767;

// Each operation reports its errors at the caller's statement (`where`,
// see CallerScope in run_error.h).

void OpenInput(std::string_view dosName, int channel,
               CodeLocation where = CodeLocation::current());
// A failure of the run once the output is open (a full disk, a failed
// read of another file) leaves the old file whole, or, with
// OnFailure::LeaveEmpty, an empty file: for an output whose old contents
// would mislead once a new one was begun.  A link leading out of every
// drive's folder is 75 (link_destination.h).  Where the folder takes no
// new file the output is written in place only with LeaveEmpty, and is
// 75 otherwise (output_replacement.h).
void OpenOutput(std::string_view dosName, int channel,
                OnFailure onFailure = OnFailure::KeepOld,
                CodeLocation where = CodeLocation::current());

// Raises 75 when an output of the name could not replace its file by
// renaming, as the folder takes no new file (output_replacement.h): for
// a file that is never written in place, checked before anything that
// would be of no use without it is changed or edited.
void CheckReplaceable(std::string_view dosName,
                      CodeLocation where = CodeLocation::current());

// Closes an output channel without finishing it: its file stays as it
// was, unless it is written in place and was touched already, when it
// is left empty.
void DiscardOutput(int channel, CodeLocation where = CodeLocation::current());

// The next line without its line end; error 62 when no data is left.
std::string ReadFileLine(int channel,
                         CodeLocation where = CodeLocation::current());
bool AtEndOfFile(int channel, CodeLocation where = CodeLocation::current());

// How an input channel's lines end: as DOS ends them (above), or, for a
// text written on a host that ends lines with LF alone, at LF when the
// data left holds no CR at all.  NUL, byte 26 and the longest line keep
// their rules either way.
enum class LineEnds { Dos, LfWhenNoCr };

// Sets how the lines that ReadFileLine reads from here on end.  Looking
// for a CR reads the file up to the first one (all of it when there is
// none) without keeping it.
void ChooseLineEnds(int channel, LineEnds ends,
                    CodeLocation where = CodeLocation::current());

// Every line left on an input channel, read once; the channel is then at
// its end.  A read that fails raises its error, never a shorter list.
std::vector<std::string> ReadAllLines(
    int channel, LineEnds ends, CodeLocation where = CodeLocation::current());

// The lines left on an input channel, counted but not kept: where they
// start in their file, and what tells that file from any other.
struct LinesLeft {
  size_t Count = 0;
  std::string HostFile;  // links followed
  off_t Offset = 0;      // of the first of them
  char LineEnd = '\r';
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  struct timespec Modified = {};
  FileNames Names;  // for the report of ReopenLinesLeft's errors
};

// Counts the lines left on the input channel, reading to the end of its
// data; the channel is then at its end.  A read that fails raises its
// error.
LinesLeft CountLinesLeft(int channel,
                         CodeLocation where = CodeLocation::current());

// Opens the input channel on those lines again, for ReadFileLine, even
// while an output that will replace their file is open.  Error 70 when
// the file is not the one they were counted in any more (gone, or
// another inode, size or modification time): another program changed
// it, and what it holds now is not what was counted.
void ReopenLinesLeft(const LinesLeft& lines, int channel,
                     CodeLocation where = CodeLocation::current());

void WriteFileText(int channel, std::string_view text, bool lineEnd,
                   CodeLocation where = CodeLocation::current());

// Writes the items through the format's fields ("&", "!", "\  \", "_"),
// reusing the format while items remain, then CR LF.
void WriteFormatted(int channel, std::string_view format,
                    std::initializer_list<std::string_view> items,
                    CodeLocation where = CodeLocation::current());

// Flushes and closes; a channel that is not open is ignored.
void CloseChannel(int channel, CodeLocation where = CodeLocation::current());
void CloseAll(CodeLocation where = CodeLocation::current());

// Closes every channel (buffers written) and ends the program with
// status 0, unwinding to main (ProgramEnd, run_error.h).
[[noreturn]] void EndProgram(CodeLocation where = CodeLocation::current());

// Deletes every ordinary file matching the DOS name or pattern.
void DeleteFiles(std::string_view dosPattern,
                 CodeLocation where = CodeLocation::current());

// Deletes every file of the name in its folder, in any letter case, so
// that nothing an earlier run left can pass for what a command writes
// next.  A link goes itself, whatever it leads to (an ordinary file, or
// nothing).  When one of them cannot be deleted (read-only, not an
// ordinary file) none is, and the error is 75; no file is no error.
void RemoveStaleFile(std::string_view dosName);

// For the error report and for signals: forgets every open channel and
// removes the unfinished files of output channels, leaving earlier
// complete files as they were.  DiscardOutputFromSignal is
// async-signal-safe.
void DiscardUnfinishedOutput();
void DiscardOutputFromSignal();

// Drives from a DOSBox configuration file, so that runplot and DOSBox
// read one mapping.
//
// The file is the one a `dosbox` started without options in the current
// directory reads (./dosbox.conf, else ~/.dosbox/dosbox-0.74-3.conf),
// or the one RUNPLOT_DOSBOX_CONF names; an empty RUNPLOT_DOSBOX_CONF
// reads none.  The [autoexec] lines are taken as DOSBox runs them:
// "mount X folder" maps X unless X is already mounted; "mount -u X"
// frees it; "imgmount X image" takes X for a disk image; "@" before a
// command and the names mount.com, z:mount, Z:\MOUNT.COM work as
// "mount" does; "exit" ends the lines that run.  A line that may change
// the drives in a way not followed here (a batch file, goto, config,
// subst, ...) is a warning.  The file is read line by line in bounded
// memory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The bounds of a configuration file, and how many warnings are kept
// (the rest are counted).
inline constexpr std::size_t ConfLineLimit = 4096;
inline constexpr std::size_t ConfFileLimit = 1 << 20;
inline constexpr std::size_t ConfWarningLimit = 20;

// What the autoexec lines left of one drive letter.
struct ConfDrive {
  bool Mounted = false;
  bool Image = false;  // taken by imgmount: no folder runplot can read
  std::string Folder;  // the host folder, for a mounted folder
  int Line = 0;        // the line that mounted it
};

// A line of the file worth a message: "FILE line N: Before"Echo"After",
// the echo a line of the file, or "FILE: Before" for Line 0.
struct ConfNote {
  int Line = 0;
  std::string Before;
  std::string Echo;
  std::string After;
};

struct DosBoxConf {
  std::string Path;     // the file read; empty when none is
  std::string Shown;    // its name in messages (~/... for the user's file)
  bool Named = false;   // by RUNPLOT_DOSBOX_CONF rather than found
  bool Failed = false;  // Problem holds why it cannot be used
  ConfNote Problem;
  std::vector<ConfNote> Warnings;
  std::size_t MoreWarnings = 0;  // beyond ConfWarningLimit
  std::array<ConfDrive, 26> Drives;
};

// The file DOSBox would read and its name in messages (see above);
// Path empty when there is none.  Reads nothing of the file.
DosBoxConf ChosenDosBoxConf();

// Reads conf.Path into conf: the drives, the warnings, or the problem.
void ReadDosBoxConf(DosBoxConf& conf);

// The configuration of this run: chosen and read once for each value of
// RUNPLOT_DOSBOX_CONF, HOME and the current directory.
const DosBoxConf& CurrentDosBoxConf();
// Forgets the configuration read (for tests): the next call reads it.
void ForgetDosBoxConf();

// A note as a line for standard error (no "runplot: ", no line end),
// its outside texts made inert for a UTF-8 locale or not.
std::string ConfNoteText(const DosBoxConf& conf, const ConfNote& note,
                         bool utf8);

// The warnings as such lines, the last one counting those not kept.
std::vector<std::string> ConfWarningTexts(const DosBoxConf& conf, bool utf8);

// The host folder this run's file mounts as drive (an upper-case
// letter); empty when it mounts none there, or when the file cannot be
// used (CheckDosBoxConf reports that before a run starts).
std::string DosBoxConfDrive(char drive);

// Empty when the file is understood or there is none, else the message
// for standard error, naming the file and the line.
std::string CheckDosBoxConf(bool utf8);

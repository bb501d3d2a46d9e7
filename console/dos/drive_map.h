// Which host folder each DOS drive stands for, and where that came
// from: RUNPLOT_DRIVE_X wins for its drive, then the DOSBox
// configuration's mount lines (dosbox_conf.h); C: is the current
// directory when neither names it.
#pragma once

#include <string>
#include <string_view>

enum class DriveOrigin {
  Unmapped,          // nothing names the drive
  Variable,          // RUNPLOT_DRIVE_X
  ConfFile,          // a mount line
  Image,             // an imgmount line: no folder runplot can read
  CurrentDirectory,  // C: by default
};

struct DriveMapping {
  DriveOrigin Origin = DriveOrigin::Unmapped;
  std::string Folder;  // the host folder (the image for Image)
  int Line = 0;        // the configuration's line, for ConfFile and Image
};

// The mapping of drive (an upper-case letter).
DriveMapping MapDrive(char drive);

// The lines `runplot --show-drives` prints: the configuration read,
// each drive with its host folder and where it came from, and the
// configuration's warnings.
std::string DriveListing(bool utf8);

// The lines for standard error at the end of a run: the configuration
// the drives came from when it was found without a setting, and its
// warnings.  Empty when there is nothing to say.
std::string DriveNotes(bool utf8);

// When dosPath ("D:\JOB7\PRT.BAT") lies on a drive that no variable and
// no mount line maps, or on a disk image, the line for standard error
// that says so and how to map it; else empty.
std::string UnmappedDriveLine(std::string_view dosPath, bool utf8);

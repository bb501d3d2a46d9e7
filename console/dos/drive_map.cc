/*
 * Settles, for one drive letter at a time, which source supplies its folder, and words the result
 * for the user. MapDrive tries the environment, then the configuration from CurrentDosBoxConf,
 * then the current directory, and keeps nothing between calls. DriveListing and UnmappedDriveLine
 * build their text from its answer, while DriveNotes looks at the configuration alone. Folders and
 * configuration paths go through InertText before they enter a message.
 */
#include "console/dos/drive_map.h"

#include <cstdlib>

#include "console/dos/current_directory.h"
#include "console/dos/dosbox_conf.h"
#include "console/inert_text.h"

namespace {

std::string VariableOf(char drive) {
  return std::string("RUNPLOT_DRIVE_") + drive;
}

// Where a drive came from, as --show-drives says it.
std::string OriginText(const DriveMapping& mapping, const DosBoxConf& conf,
                       char drive, bool utf8) {
  switch (mapping.Origin) {
    case DriveOrigin::Variable:
      return VariableOf(drive);
    case DriveOrigin::ConfFile:
    case DriveOrigin::Image:
      return (mapping.Origin == DriveOrigin::Image ? "imgmount, " : "mount, ") +
             InertText(conf.Shown, utf8) + " line " +
             std::to_string(mapping.Line);
    case DriveOrigin::CurrentDirectory:
      return "the current directory";
    case DriveOrigin::Unmapped:
      break;
  }
  // Only an unmapped drive gets here, and both callers deal with that case before asking for an
  // origin.
  return {};
}

// "a mount line in FILE" or, when no file was read, where one goes.
std::string MountLineAdvice(const DosBoxConf& conf, bool utf8) {
  if (!conf.Path.empty())
    return "a mount line in " + InertText(conf.Shown, utf8);
  return "a mount line in ./dosbox.conf or ~/.dosbox/dosbox-0.74-3.conf "
         "(or the file RUNPLOT_DOSBOX_CONF names)";
}

}  // namespace

DriveMapping MapDrive(char drive) {
  DriveMapping mapping;
  const char* variable = std::getenv(VariableOf(drive).c_str());
  // A variable set to the empty text counts as unset, so the drive falls through to the
  // configuration.
  if (variable != nullptr && *variable != '\0') {
    mapping.Origin = DriveOrigin::Variable;
    mapping.Folder = variable;
    return mapping;
  }
  const DosBoxConf& conf = CurrentDosBoxConf();
  // The range check keeps the index inside Drives: 'A' gives 0, 'D' gives 3. A configuration that
  // failed is passed over whole, which still leaves C: its default below.
  if (!conf.Failed && drive >= 'A' && drive <= 'Z') {
    const ConfDrive& mounted = conf.Drives[drive - 'A'];
    if (mounted.Mounted) {
      mapping.Origin =
          mounted.Image ? DriveOrigin::Image : DriveOrigin::ConfFile;
      mapping.Folder = mounted.Folder;
      mapping.Line = mounted.Line;
      return mapping;
    }
  }
  if (drive == 'C') {
    mapping.Origin = DriveOrigin::CurrentDirectory;
    mapping.Folder = CurrentDirectory();
  }
  return mapping;
}

std::string DriveListing(bool utf8) {
  const DosBoxConf& conf = CurrentDosBoxConf();
  std::string listing;
  if (conf.Path.empty()) {
    listing = "DOSBox configuration: none read\n";
  } else {
    listing = "DOSBox configuration: " +
              InertText(conf.Shown, utf8,
                        conf.Named ? EchoedTextLimit : std::string::npos) +
              (conf.Named ? " (RUNPLOT_DOSBOX_CONF)\n"
                          : " (found without a setting)\n");
  }
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    DriveMapping mapping = MapDrive(drive);
    if (mapping.Origin == DriveOrigin::Unmapped) continue;
    listing += std::string(1, drive) + ": ";
    if (mapping.Origin == DriveOrigin::Image)
      listing += "disk image " + InertText(mapping.Folder, utf8) +
                 ", which runplot cannot read";
    else
      listing += InertText(mapping.Folder, utf8);
    listing += " (" + OriginText(mapping, conf, drive, utf8) + ")\n";
  }
  // Warnings are listed even for a configuration that failed, where DriveNotes stays silent.
  for (const std::string& warning : ConfWarningTexts(conf, utf8))
    listing += "warning: " + warning + "\n";
  return listing;
}

std::string DriveNotes(bool utf8) {
  const DosBoxConf& conf = CurrentDosBoxConf();
  if (conf.Path.empty() || conf.Failed) return {};
  std::string notes;
  for (const std::string& warning : ConfWarningTexts(conf, utf8))
    notes += "runplot: warning: " + warning + "\n";
  // An imgmount line counts here too, since MapDrive treats an image as a mounted drive with its
  // Image flag set.
  bool mounts = false;
  for (const ConfDrive& drive : conf.Drives) mounts |= drive.Mounted;
  if (!conf.Named && mounts)
    notes += "runplot: drives from " + InertText(conf.Shown, utf8) + "\n";
  return notes;
}

std::string UnmappedDriveLine(std::string_view dosPath, bool utf8) {
  if (dosPath.size() < 2 || dosPath[1] != ':') return {};
  char drive = dosPath[0];
  // MapDrive and the variable's name need the upper-case letter; 'd' (100) less 32 is 'D' (68).
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 32);
  if (drive < 'A' || drive > 'Z') return {};
  DriveMapping mapping = MapDrive(drive);
  const DosBoxConf& conf = CurrentDosBoxConf();
  std::string letter(1, drive);
  if (mapping.Origin == DriveOrigin::Image)
    return "runplot: drive " + letter + ": is a disk image (" +
           OriginText(mapping, conf, drive, utf8) +
           "), which runplot cannot read; map it to a folder with " +
           VariableOf(drive) + "=folder\n";
  // C: never gets past this line, as MapDrive gives it the current directory when nothing else
  // maps it.
  if (mapping.Origin != DriveOrigin::Unmapped) return {};
  return "runplot: drive " + letter + ": is not mapped; map it with " +
         VariableOf(drive) + "=folder or " + MountLineAdvice(conf, utf8) + "\n";
}

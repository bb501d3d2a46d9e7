// Autoexec lines and the drives DOSBox 0.74-3 makes of them, found by
// running each case in Debian's dosbox and writing C:\MC.TXT and
// D:\MD.TXT through the letters.  The unit tests check runplot's reading
// of the lines against this table; the end-to-end tests check the table
// against DOSBox itself where it is installed.
#pragma once

#include <filesystem>
#include <string>

#include "testutil/scratch_files.h"

struct MountCase {
  const char* Name;
  // [autoexec] lines: @D@ stands for the case's folder, @W@ for the
  // lines that write the files (at the end when it appears nowhere).
  const char* Lines;
  // The folder below the case's folder that each letter writes into:
  // "-" when it writes into none (not mounted, or a disk image).
  const char* C;
  const char* D;
};

inline const MountCase MountCases[] = {
    {"SecondMountOfALetterIsRefused",
     "mount c @D@/A\nmount c @D@/B\nmount d @D@/B", "A", "B"},
    {"UnmountFreesTheLetter", "mount c @D@/A\nmount -u c\nmount c @D@/B", "B",
     "-"},
    {"UnmountNeedsTheLetterAfterIt",
     "mount c @D@/A\nMOUNT -U C:\nmount c @D@/B\nmount d @D@/A\n"
     "mount d -u\nmount d @D@/B",
     "B", "A"},
    {"AtSignBeforeTheCommand", "@mount c @D@/A\n@ MOUNT d @D@/B", "A", "B"},
    {"MountByItsFileName", "mount.com c @D@/A\nZ:\\MOUNT.COM d @D@/B", "A",
     "B"},
    {"MountByItsDrive", "z:mount c @D@/A\nZ:MOUNT.COM D: @D@/B", "A", "B"},
    {"ImageTakesTheLetter",
     "imgmount c @D@/floppy.img -t floppy\nmount c @D@/A", "-", "-"},
    {"EitherUnmountFreesAnImage",
     "imgmount c @D@/floppy.img -t floppy\nimgmount -u c\nmount c @D@/A\n"
     "imgmount d @D@/floppy.img -t floppy\nmount -u d\nmount d @D@/B",
     "A", "B"},
    {"MissingImageTakesNothing", "imgmount c @D@/none.img\nmount c @D@/A", "A",
     "-"},
    {"ExitEndsTheLines", "mount c @D@/A\n@W@\nexit\nmount d @D@/B\n@W@", "A",
     "-"},
    {"FolderThatDoesNotExistIsRefused",
     "mount c @D@/none\nmount c @D@/B\nmount d @D@/afile\nmount d @D@/A", "B",
     "A"},
    {"CommentsMountNothing",
     "# mount c @D@/A\n% mount c @D@/A\nrem mount d @D@/A\nmount c @D@/B", "B",
     "-"},
    {"QuotesHoldBlanks", "mount c \"@D@/A B\"\nmount d \"@D@/A B", "A B",
     "A B"},
    {"RelativeAndHomeFolders", "mount c rel\nmount d ~/dos", "cwd/rel",
     "home/dos"},
    {"TabIsNoSeparator", "\tmount c @D@/A\nmount\td\t@D@/B", "A", "-"},
    {"OptionsAndExtraWords",
     "mount c @D@/A -t dir -label WORK\nmount d @D@/B extra", "A", "B"},
    {"EveryAutoexecSectionRuns",
     "mount c @D@/A\n[cpu]\ncycles=max\n[AUTOEXEC]\nmount d @D@/B", "A", "B"},
};

// The start of every case's configuration: headless and silent.
inline const std::string MountCaseHead =
    "[sdl]\noutput=surface\n[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\n[autoexec]\n";

// The lines that write the witness files, as DOSBox runs them.
inline const std::string MountCaseWitness =
    "echo x > C:\\MC.TXT\necho x > D:\\MD.TXT";

// An empty 1.44 MB FAT12 floppy image, which DOSBox mounts with
// "-t floppy".
inline std::string FloppyImage() {
  std::string image(1474560, '\0');
  const unsigned char boot[] = {0xEB, 0x3C, 0x90, 'M',  'S',  'D',  'O',
                                'S',  '5',  '.',  '0',  0x00, 0x02, 0x01,
                                0x01, 0x00, 0x02, 0xE0, 0x00, 0x40, 0x0B,
                                0xF0, 0x09, 0x00, 0x12, 0x00, 0x02, 0x00};
  image.replace(0, sizeof boot, reinterpret_cast<const char*>(boot),
                sizeof boot);
  image[510] = '\x55';
  image[511] = '\xAA';
  for (size_t fat : {512u, 512u * 10}) image.replace(fat, 3, "\xF0\xFF\xFF");
  return image;
}

inline std::string ReplaceAll(std::string text, const std::string& from,
                              const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Lays out a case's folder (A, B, "A B", cwd/rel, home/dos, the file
// afile, floppy.img) and its configuration, test.conf; witness is what
// @W@ becomes.
inline std::filesystem::path LayOutMountCase(const std::filesystem::path& dir,
                                             const MountCase& c,
                                             const std::string& witness) {
  namespace fs = std::filesystem;
  for (const char* folder : {"A", "B", "A B", "cwd/rel", "home/dos"})
    fs::create_directories(dir / folder);
  WriteBytes(dir / "afile", "");
  WriteBytes(dir / "floppy.img", FloppyImage());
  std::string lines = c.Lines;
  if (lines.find("@W@") == std::string::npos) lines += "\n@W@";
  lines = ReplaceAll(ReplaceAll(lines, "@D@", dir.string()), "@W@", witness);
  fs::path conf = dir / "test.conf";
  WriteBytes(conf, MountCaseHead + lines + "\n");
  return conf;
}

// Which configuration a `dosbox` started without options reads, found
// with strace and by the file's autoexec running, in a scratch HOME and
// current directory: ./dosbox.conf when there is one, else the user's
// ~/.dosbox/dosbox-0.74-3.conf (which DOSBox writes, with an empty
// autoexec, when there is none).
struct FoundCase {
  const char* Name;
  bool User;          // ~/.dosbox/dosbox-0.74-3.conf exists
  bool Local;         // ./dosbox.conf exists
  const char* Reads;  // "user", "local" or "none"
};

inline const FoundCase FoundCases[] = {
    {"Neither", false, false, "none"},
    {"UserFileOnly", true, false, "user"},
    {"LocalFileOnly", false, true, "local"},
    {"Both", true, true, "local"},
};

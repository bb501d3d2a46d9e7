#include "console/dos/dosbox_conf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/dos/current_directory.h"
#include "console/dos/regular_file.h"
#include "console/dos/text_rules.h"
#include "console/inert_text.h"
#include "console/retry_interrupted.h"

namespace {

// DOSBox 0.74-3's own names for the files it looks for.
constexpr const char* LocalConf = "dosbox.conf";
constexpr const char* UserConf = "/.dosbox/dosbox-0.74-3.conf";

std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The words of a command's arguments as DOSBox splits them: at blanks
// (a tab is part of a word), "..." holding blanks, an open quote running
// to the end of the line.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    std::string word;
    while (at < line.size() && line[at] != ' ') {
      if (line[at] == '"') {
        size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) close = line.size();
        word.append(line.substr(at + 1, close - at - 1));
        at = close == line.size() ? close : close + 1;
      } else {
        word += line[at++];
      }
    }
    words.push_back(word);
  }
  return words;
}

// A folder or image named in a mount line, as the host path DOSBox
// takes it: "~" is $HOME, a relative name is below the current
// directory.
std::string HostPathOf(const std::string& name) {
  std::string path = name;
  const char* home = std::getenv("HOME");
  // Without HOME, DOSBox leaves the "~" as it is.
  if ((name == "~" || name.starts_with("~/")) && home != nullptr)
    path = home + name.substr(1);
  if (!path.starts_with("/")) path = CurrentDirectory() + "/" + path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The drive letter a mount command names ("c", "C:"), or 0.
char DriveLetterOf(const std::string& word) {
  std::string letter = UpperCase(word);
  if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return 0;
  return letter[0];
}

enum class Command { Mount, ImgMount, Exit, Harmless, Other };

// What a command word runs, by any name DOSBox finds it by: Z: holds
// MOUNT.COM and IMGMOUNT.COM and is on the PATH.
Command CommandOf(const std::string& word) {
  std::string name = UpperCase(word);
  if (name.starts_with("Z:\\"))
    name.erase(0, 3);
  else if (name.starts_with("Z:"))
    name.erase(0, 2);
  if (name.ends_with(".COM")) name.resize(name.size() - 4);
  if (name == "MOUNT") return Command::Mount;
  if (name == "IMGMOUNT") return Command::ImgMount;
  // The shell's own commands end at a few marks ("echo.", "cd\").
  std::string own = UpperCase(word.substr(0, word.find_first_of("./\\=")));
  if (own == "EXIT") return Command::Exit;
  // A change of the current drive, or a command that changes no drive.
  if (own.size() == 2 && own[1] == ':' && DriveLetterOf(own) != 0 &&
      word.size() == 2)
    return Command::Harmless;
  for (const char* harmless :
       {"REM", "ECHO", "CLS", "SET", "PATH", "PROMPT", "CD", "CHDIR", "MD",
        "MKDIR", "TYPE", "DIR", "VER", "PAUSE", "KEYB", "MIXER", "MEM"})
    if (own == harmless) return Command::Harmless;
  return Command::Other;
}

// The options of MOUNT and IMGMOUNT that take a value.
bool TakesValue(const std::string& option) {
  for (const char* name :
       {"-T", "-LABEL", "-SIZE", "-FREESIZE", "-USECD", "-FS", "-IDE"})
    if (option == name) return true;
  return false;
}

struct MountWords {
  std::vector<std::string> Plain;  // letter, folder or image, ...
  bool Unmount = false;            // -u: frees a letter, mounts none
  char Freed = 0;                  // the letter after -u, if any
  bool Understood = true;
};

MountWords ReadMountWords(const std::vector<std::string>& words) {
  MountWords mount;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string option = UpperCase(words[i]);
    if (option == "-U") {
      // Only "-u X" frees X; "mount X -u" does nothing at all.
      mount.Unmount = true;
      if (i + 1 < words.size()) mount.Freed = DriveLetterOf(words[++i]);
      continue;
    }
    if (TakesValue(option)) {
      if (++i == words.size()) mount.Understood = false;
      continue;
    }
    if (!option.empty() && option[0] == '-') continue;
    mount.Plain.push_back(words[i]);
  }
  return mount;
}

// Carries out one mount or imgmount line; false when it cannot be
// understood.
bool TakeMount(Command command, const std::vector<std::string>& words,
               int number, DosBoxConf& conf) {
  MountWords mount = ReadMountWords(words);
  if (!mount.Understood) return false;
  if (mount.Unmount) {
    if (mount.Freed != 0 && mount.Freed != 'Z')
      conf.Drives[mount.Freed - 'A'] = {};
    return true;
  }
  if (mount.Plain.empty()) return true;  // a listing, or the usage
  if (command == Command::ImgMount) {
    // "imgmount 2 disk.img" mounts a disk for booting, no letter.
    char digit = mount.Plain[0][0];
    if (mount.Plain[0].size() == 1 && digit >= '0' && digit <= '3') return true;
  }
  char letter = DriveLetterOf(mount.Plain[0]);
  if (letter == 0 || mount.Plain.size() < 2) return false;
  ConfDrive& drive = conf.Drives[letter - 'A'];
  // Z: is DOSBox's own drive; a mounted letter stays as it is.
  if (letter == 'Z' || drive.Mounted) return true;
  std::string path = HostPathOf(mount.Plain[1]);
  if (command == Command::ImgMount) {
    // An image that does not exist is refused; one that does takes the
    // letter even when DOSBox cannot read it, so that no other folder
    // stands for it.
    if (Exists(path)) drive = {true, true, path, number};
  } else if (IsFolder(path)) {
    drive = {true, false, path, number};
  }
  return true;
}

void TakeAutoexecLine(const std::string& line, int number, bool& ended,
                      DosBoxConf& conf) {
  std::string rest = line;
  if (rest.starts_with("@")) rest = Trim(std::string_view(rest).substr(1));
  if (rest.empty()) return;
  std::string word = rest.substr(0, rest.find(' '));
  Command command = CommandOf(word);
  if (command == Command::Exit) {
    ended = true;
    return;
  }
  if (command == Command::Harmless) return;
  if (command == Command::Other) {
    if (conf.Warnings.size() == ConfWarningLimit) {
      ++conf.MoreWarnings;
      return;
    }
    conf.Warnings.push_back(
        {number, "\"", line,
         "\" may change the drives, which runplot does not follow"});
    return;
  }
  std::vector<std::string> words =
      SplitWords(std::string_view(rest).substr(word.size()));
  if (!TakeMount(command, words, number, conf)) {
    conf.Failed = true;
    conf.Problem = {number, "cannot understand \"", line, "\""};
  }
}

// Reads the file a line at a time; false after a problem.
class LineReader {
 public:
  explicit LineReader(int fd) : Fd(fd) {}

  // The next line without its end; false at the end of the file or
  // after a problem (Problem says which).
  bool Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    for (;;) {
      if (At == Got) {
        if (Ended) return !line.empty() || tooLong;
        ssize_t got =
            RetryInterrupted([&] { return read(Fd, Buffer, sizeof Buffer); });
        if (got < 0) {
          ReadFailed = true;
          return false;
        }
        if (got == 0) {
          Ended = true;
          continue;
        }
        Total += static_cast<size_t>(got);
        if (Total > ConfFileLimit) {
          TooLarge = true;
          return false;
        }
        At = 0;
        Got = static_cast<size_t>(got);
      }
      char c = Buffer[At++];
      if (c == '\n') return true;
      if (line.size() < ConfLineLimit) {
        line += c;
      } else {
        tooLong = true;
      }
    }
  }

  bool ReadFailed = false;
  bool TooLarge = false;

 private:
  int Fd;
  char Buffer[4096] = {};
  size_t At = 0;
  size_t Got = 0;
  size_t Total = 0;
  bool Ended = false;
};

void ReadLines(int fd, DosBoxConf& conf) {
  LineReader reader(fd);
  bool inAutoexec = false;
  bool ended = false;
  std::string line;
  bool tooLong;
  int number = 0;
  while (reader.Next(line, tooLong)) {
    ++number;
    if (tooLong) {
      conf.Failed = true;
      conf.Problem = {number, "a line longer than 4096 bytes: \"", line, "\""};
      return;
    }
    if (conf.Failed) continue;  // the rest is read for its bounds
    std::string trimmed = Trim(line);
    if (trimmed.starts_with("[")) {
      size_t close = trimmed.find(']');
      if (close != std::string::npos)
        inAutoexec = UpperCase(trimmed.substr(1, close - 1)) == "AUTOEXEC";
      continue;
    }
    if (trimmed.starts_with("#") || trimmed.starts_with("%")) continue;
    if (inAutoexec && !ended) TakeAutoexecLine(trimmed, number, ended, conf);
  }
  if (reader.TooLarge) {
    conf.Failed = true;
    conf.Problem = {0, "larger than 1 MiB", "", ""};
  } else if (reader.ReadFailed) {
    conf.Failed = true;
    conf.Problem = {0, "cannot be read", "", ""};
  }
}

// Whether DOSBox would take the file: it opens it to read.
bool Opens(const std::string& path) {
  int fd = RetryInterrupted([&] {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  });
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

DosBoxConf ChosenDosBoxConf() {
  DosBoxConf conf;
  if (const char* named = std::getenv("RUNPLOT_DOSBOX_CONF")) {
    // Empty, it reads none.
    conf.Path = conf.Shown = named;
    conf.Named = true;
    return conf;
  }
  if (Opens(LocalConf)) {
    conf.Path = CurrentDirectory() + "/" + LocalConf;
    conf.Shown = std::string("./") + LocalConf;
    return conf;
  }
  // Without HOME, DOSBox would look below a folder named "~" or at the
  // root: no user's file is read then.
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0' && Opens(home + std::string(UserConf))) {
    conf.Path = home + std::string(UserConf);
    conf.Shown = std::string("~") + UserConf;
  }
  return conf;
}

void ReadDosBoxConf(DosBoxConf& conf) {
  if (conf.Path.empty()) return;
  OpenedFile opened = OpenRegularFile(conf.Path, O_RDONLY);
  struct stat info;
  if (opened.Error != 0 || fstat(opened.Fd, &info) != 0) {
    if (opened.Error == 0) close(opened.Fd);
    conf.Failed = true;
    conf.Problem = {0, "cannot be read", "", ""};
    return;
  }
  if (static_cast<uintmax_t>(info.st_size) > ConfFileLimit) {
    conf.Failed = true;
    conf.Problem = {0, "larger than 1 MiB", "", ""};
  } else {
    ReadLines(opened.Fd, conf);
  }
  close(opened.Fd);
  if (conf.Failed) {
    conf.Drives = {};
    conf.Warnings.clear();
    conf.MoreWarnings = 0;
  }
}

namespace {

// The configuration CurrentDosBoxConf read last, and what it was read
// for: the values it depends on, joined.
struct ReadConf {
  bool Done = false;
  std::string Key;
  DosBoxConf Conf;
};
ReadConf LastReadConf;

}  // namespace

const DosBoxConf& CurrentDosBoxConf() {
  const char* named = std::getenv("RUNPLOT_DOSBOX_CONF");
  const char* home = std::getenv("HOME");
  std::string key = named != nullptr ? "=" + std::string(named) : "-";
  key += '\0';
  key += home != nullptr ? home : "";
  key += '\0';
  key += CurrentDirectory();
  if (!LastReadConf.Done || key != LastReadConf.Key) {
    LastReadConf.Conf = ChosenDosBoxConf();
    ReadDosBoxConf(LastReadConf.Conf);
    LastReadConf.Key = key;
    LastReadConf.Done = true;
  }
  return LastReadConf.Conf;
}

void ForgetDosBoxConf() { LastReadConf = {}; }

std::string ConfNoteText(const DosBoxConf& conf, const ConfNote& note,
                         bool utf8) {
  std::string text = conf.Named ? "RUNPLOT_DOSBOX_CONF: " : "";
  text += InertText(conf.Shown, utf8,
                    conf.Named ? EchoedTextLimit : std::string::npos);
  if (note.Line != 0) text += " line " + std::to_string(note.Line);
  text += ": " + note.Before;
  if (!note.Echo.empty() || !note.After.empty())
    text += InertText(note.Echo, utf8, EchoedTextLimit) + note.After;
  return text;
}

std::vector<std::string> ConfWarningTexts(const DosBoxConf& conf, bool utf8) {
  std::vector<std::string> texts;
  for (const ConfNote& warning : conf.Warnings)
    texts.push_back(ConfNoteText(conf, warning, utf8));
  if (conf.MoreWarnings != 0)
    texts.push_back(ConfNoteText(
        conf,
        {0,
         std::to_string(conf.MoreWarnings) +
             " more lines that may change the drives, which runplot does "
             "not follow",
         "", ""},
        utf8));
  return texts;
}

std::string DosBoxConfDrive(char drive) {
  const DosBoxConf& conf = CurrentDosBoxConf();
  if (conf.Failed || drive < 'A' || drive > 'Z') return {};
  const ConfDrive& mounted = conf.Drives[drive - 'A'];
  return mounted.Image ? std::string() : mounted.Folder;
}

std::string CheckDosBoxConf(bool utf8) {
  const DosBoxConf& conf = CurrentDosBoxConf();
  return conf.Failed ? ConfNoteText(conf, conf.Problem, utf8) : std::string();
}

/*
 * Finds the host folder of a drive letter from the mount lines in the [autoexec] section of the
 * file that RUNPLOT_DOSBOX_CONF names. Both public functions go through CurrentMounts, which
 * parses the file when first needed and keeps the result. One line that cannot be understood
 * withholds the drives altogether, even those mounted above it, and CheckDosBoxConf returns the
 * message.
 */
#include "console/dos/dosbox_conf.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/dos/regular_file.h"
#include "console/dos/text_rules.h"
#include "console/retry_interrupted.h"

namespace {

struct Mounts {
  std::string File;     // the file these were read from
  std::string Problem;  // empty when it was understood
  // A is at 0 and Z at 25; an empty string means that no mount line gave the drive a folder.
  std::array<std::string, 26> Folders;
};

std::string Trim(std::string_view text) {
  // "\r" is among the blanks because ReadMounts splits at "\n" alone, so lines ending in CR LF
  // parse like the others.
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The words of a command line, "..." holding blanks; false for an open
// quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t') {
      ++at;
      continue;
    }
    // Quotes may open in the middle of a word and join what touches them: "/a b"/dwg becomes the
    // one word /a b/dwg.
    std::string word;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
      if (line[at] == '"') {
        size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) return false;
        word.append(line.substr(at + 1, close - at - 1));
        at = close + 1;
      } else {
        word += line[at++];
      }
    }
    words.push_back(word);
  }
  return true;
}

std::string HostFolderOf(const std::string& folder) {
  if (folder == "~" || folder.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + folder.substr(1);
  }
  if (folder.starts_with("/")) return folder;
  // A relative folder is taken from the program's current directory, not the file's. As the result
  // is cached, a later change of directory does not move the drive.
  std::vector<char> here(4096);
  if (getcwd(here.data(), here.size()) == nullptr) return folder;
  return std::string(here.data()) + "/" + folder;
}

// Takes one mount line's words (after "mount"); false when it cannot be
// understood.
bool TakeMount(const std::vector<std::string>& words, Mounts& mounts) {
  std::vector<std::string> plain;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string option = UpperCase(words[i]);
    if (option == "-U") return true;  // an unmount
    if (option == "-T" || option == "-LABEL" || option == "-SIZE" ||
        option == "-FREESIZE") {
      // These options take the next word as their value. Skipping it keeps the cdrom of "d /x -t
      // cdrom" from counting as a second folder.
      if (++i == words.size()) return false;
      continue;
    }
    if (!option.empty() && option[0] == '-') continue;
    plain.push_back(words[i]);
  }
  if (plain.empty()) return true;  // lists the mounts
  std::string drive = UpperCase(plain[0]);
  if (drive.size() == 2 && drive[1] == ':') drive.pop_back();
  if (plain.size() != 2 || drive.size() != 1 || drive[0] < 'A' ||
      drive[0] > 'Z')
    return false;
  // A later mount of the same letter replaces the earlier one.
  mounts.Folders[drive[0] - 'A'] = HostFolderOf(plain[1]);
  return true;
}

// The whole of an ordinary file; false when it cannot be read (a FIFO
// or a device is no configuration, and must not block the start).  Read
// without the stream library, which would more than double the
// program's size.
bool ReadWholeFile(const std::string& file, std::string& bytes) {
  OpenedFile opened = OpenRegularFile(file, O_RDONLY);
  if (opened.Error != 0) return false;
  int fd = opened.Fd;
  char buffer[4096];
  ssize_t got;
  while ((got = RetryInterrupted(
              [&] { return read(fd, buffer, sizeof buffer); })) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  // Zero is the end of the file; a negative count is a read error, which fails the call even when
  // some bytes have arrived.
  return got == 0;
}

Mounts ReadMounts(const std::string& file) {
  Mounts mounts;
  mounts.File = file;
  std::string text;
  if (!ReadWholeFile(file, text)) {
    mounts.Problem = "RUNPLOT_DOSBOX_CONF: " + file + ": cannot be read";
    return mounts;
  }
  bool inAutoexec = false;
  std::string_view rest = text;
  // Skipped lines count too, so the number in a message is the line's place in the file, from 1.
  for (int number = 1; !rest.empty(); ++number) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    std::string trimmed = Trim(line);
    if (trimmed.starts_with("[")) {
      inAutoexec = UpperCase(trimmed) == "[AUTOEXEC]";
      continue;
    }
    if (!inAutoexec) continue;
    std::string command = trimmed.substr(0, trimmed.find_first_of(" \t"));
    if (UpperCase(command) != "MOUNT") continue;
    std::vector<std::string> words;
    bool split =
        SplitWords(std::string_view(trimmed).substr(command.size()), words);
    if (!split || !TakeMount(words, mounts)) {
      std::string& problem = mounts.Problem;
      problem = "RUNPLOT_DOSBOX_CONF: ";
      problem += file;
      problem += " line ";
      problem += std::to_string(number);
      problem += ": cannot understand \"";
      problem += trimmed;
      problem += '"';
      return mounts;
    }
  }
  return mounts;
}

// The file is read once for each value of the variable.
const Mounts* CurrentMounts() {
  static Mounts cached;
  static bool read = false;
  const char* file = std::getenv("RUNPLOT_DOSBOX_CONF");
  if (file == nullptr || *file == '\0') return nullptr;
  // The value of the variable is the key, so edits to the file go unseen while the value stays the
  // same.
  if (!read || cached.File != file) {
    cached = ReadMounts(file);
    read = true;
  }
  return &cached;
}

}  // namespace

std::string DosBoxConfDrive(char drive) {
  const Mounts* mounts = CurrentMounts();
  if (mounts == nullptr || !mounts->Problem.empty()) return {};
  if (drive < 'A' || drive > 'Z') return {};
  return mounts->Folders[drive - 'A'];
}

std::string CheckDosBoxConf() {
  const Mounts* mounts = CurrentMounts();
  return mounts == nullptr ? std::string() : mounts->Problem;
}

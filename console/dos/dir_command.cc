// The listing follows DOS 3.3, whose one-line total ("3 File(s) ...
// bytes free") keeps the file short:
//
//    Volume in drive C has no label
//    Directory of C:\ACAD\DWGS
//
//   PLAN1    DWG     12345 12-22-26   3:15p
//   X        DWG <DIR>     12-22-26   3:15p
//           2 File(s)      1234567 bytes free
//
// Entries come in the folder's own order, as DOS gives them.  The "."
// and ".." entries are left out: nothing reads them, and they would
// only make a root folder and a subfolder list differently.  Host names
// that are no valid 8.3 DOS name are not listed, since DOS could not
// name them.
#include "console/dos/dir_command.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "console/dos/abandonable_work.h"
#include "console/dos/dos_aliases.h"
#include "console/dos/dos_path.h"
#include "console/dos/folder_examination.h"
#include "console/dos/host_errors.h"
#include "console/dos/listed_names.h"
#include "console/dos/text_rules.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

constexpr std::string_view LineEndText = "\r\n";
// The size column, or " <DIR>" blank-filled; larger sizes widen it.
constexpr size_t SizeWidth = 10;

// A folder that cannot be opened for want of a descriptor is no missing
// folder: listing it as one would give an empty list as if all was well.
void CheckDescriptorsLeft(int hostErrno) {
  if (hostErrno == EMFILE || hostErrno == ENFILE)
    RaiseError(ErrorNumber::TooManyFiles);
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The heading of a relative folder when the current directory lies
// outside every drive's folder: the typed folder shown from the root of
// C:, upper case, "\" as the only separator, no doubled or trailing
// separators.
std::string TypedHeadingFolder(std::string_view folder, char drive) {
  if (folder.size() >= 2 && folder[1] == ':') folder.remove_prefix(2);
  std::string heading = {drive, ':', '\\'};
  for (char c : UpperCase(folder)) {
    if (IsSeparator(c)) {
      if (heading.back() != '\\') heading += '\\';
    } else {
      heading += c;
    }
  }
  if (heading.size() > 3 && heading.back() == '\\') heading.pop_back();
  return heading;
}

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append(LineEndText);
}

std::string VolumeLine(char drive) {
  return std::string(" Volume in drive ") + drive + " has no label";
}

std::string Message(char drive, std::string_view message) {
  std::string out;
  AppendLine(out, VolumeLine(drive));
  AppendLine(out, "");
  AppendLine(out, message);
  return out;
}

char* PutTwoDigits(char* at, int value, char leadingZero) {
  at[0] = value >= 10 ? static_cast<char>('0' + value / 10) : leadingZero;
  at[1] = static_cast<char>('0' + value % 10);
  return at + 2;
}

// Formats by hand rather than with printf: a folder of 100,000 drawings
// makes this the listing's inner loop.
void AppendEntry(std::string& out, std::string_view dosName,
                 const EntryFacts& facts) {
  char line[64];
  std::memset(line, ' ', sizeof line);
  // A name that starts with its dot (".DWG") shows whole in the name
  // column, as DOSBox shows it.
  size_t point = dosName.find('.', 1);
  std::string_view base = dosName.substr(0, point);
  // Empty but not null, so that memcpy below is defined for it.
  std::string_view extension = point == std::string_view::npos
                                   ? dosName.substr(dosName.size())
                                   : dosName.substr(point + 1);
  std::memcpy(line, base.data(), std::min<size_t>(base.size(), 8));
  std::memcpy(line + 9, extension.data(),
              std::min<size_t>(extension.size(), 3));
  char* at = line + 12;
  if (facts.IsFolder) {
    // A fixed-width field of the line, not a C string.
    constexpr std::string_view Folder = "<DIR>";
    std::copy(Folder.begin(), Folder.end(), at + 1);
    at += SizeWidth;
  } else {
    char digits[24];
    char* digitsEnd =
        std::to_chars(digits, digits + sizeof digits, facts.Size).ptr;
    size_t count = static_cast<size_t>(digitsEnd - digits);
    size_t width = std::max<size_t>(count, SizeWidth);
    std::memcpy(at + width - count, digits, count);
    at += width;
  }
  struct tm when;
  localtime_r(&facts.Modified, &when);
  int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  ++at;
  at = PutTwoDigits(at, when.tm_mon + 1, '0');
  *at++ = '-';
  at = PutTwoDigits(at, when.tm_mday, '0');
  *at++ = '-';
  at = PutTwoDigits(at, when.tm_year % 100, '0');
  at += 2;
  at = PutTwoDigits(at, hour, ' ');
  *at++ = ':';
  at = PutTwoDigits(at, when.tm_min, '0');
  *at++ = when.tm_hour < 12 ? 'a' : 'p';
  out.append(line, static_cast<size_t>(at - line));
  out.append(LineEndText);
}

// The next entry of the folder, or null at its end or, with errno set,
// on a failed read: errno is cleared first, as readdir leaves it alone
// at the end.  An interrupted read is made again: readdir keeps its
// place until a read succeeds.
const struct dirent* NextEntry(DIR* entries) {
  return RetryInterrupted([&] {
    errno = 0;
    return readdir(entries);
  });
}

}  // namespace

bool ExaminationSkipsEntry(int error) {
  return error == ENOENT || error == EACCES || error == ELOOP;
}

namespace {

// Appends the examined entry; returns how many entries that listed.  An
// entry that cannot be examined for any reason but those
// ExaminationSkipsEntry names raises its error.
long ListExamined(std::string& out, std::string_view dosName, int error,
                  const EntryFacts& facts) {
  if (error != 0) {
    if (ExaminationSkipsEntry(error)) return 0;
    RaiseError(ErrorNumberOfErrno(error));
  }
  AppendEntry(out, dosName, facts);
  return 1;
}

long ListExamined(std::string& out, const ExaminedEntry& examined) {
  return ListExamined(out, examined.DosName, examined.Error, examined.Facts);
}

// Lists the entries of the open folder that match, examining them as
// fast as the drive allows.  A read that fails part way raises its
// error: a listing cut short would pass for a smaller folder.  However
// it ends, the examination's workers have stopped when it returns.
long ListMatching(DIR* entries, int folder, std::string_view pattern,
                  std::string& out) {
  FolderExamination examination(folder, ExaminationModeFromEnvironment());
  FolderDosNames names;
  long count = 0;
  while (const struct dirent* entry = NextEntry(entries)) {
    std::string_view hostName = entry->d_name;
    if (hostName == "." || hostName == "..") continue;
    std::string dosName = names.Next(hostName);
    if (dosName.empty() || !DosPatternMatches(pattern, dosName)) continue;
    NoteListedName(dosName, hostName);
    if (examination.ExaminesHere()) {
      EntryFacts facts;
      int error = examination.ExamineHere(entry->d_name, &facts);
      count += ListExamined(out, dosName, error, facts);
      continue;
    }
    examination.Add(entry->d_name, std::move(dosName));
    while (const ExaminedEntry* examined = examination.NextReady())
      count += ListExamined(out, *examined);
  }
  if (errno != 0) RaiseError(ErrorNumberOfErrno(errno));
  while (const ExaminedEntry* examined = examination.NextWaiting())
    count += ListExamined(out, *examined);
  return count;
}

// Closes the folder however the listing ends; Close at the end of a
// whole read, so that its failure is seen.
struct FolderReader {
  DIR* Entries;
  ~FolderReader() {
    if (Entries != nullptr) closedir(Entries);
  }
  int Close() { return closedir(std::exchange(Entries, nullptr)); }
};

// Reads the folder in one pass and examines only the entries that match.
// Returns the number of entries listed, -1 when the folder cannot be
// opened.
long ListEntries(const std::string& hostFolder, std::string_view pattern,
                 std::string& out, unsigned long long* bytesFree) {
  // opendir rather than open and fdopendir: the same descriptor
  // (O_DIRECTORY, O_CLOEXEC) for two calls fewer.
  DIR* entries = RetryInterrupted([&] { return opendir(hostFolder.c_str()); });
  if (entries == nullptr) {
    CheckDescriptorsLeft(errno);
    return -1;
  }
  FolderReader reader{entries};
  int folder = dirfd(entries);
  struct statvfs space;
  *bytesFree =
      fstatvfs(folder, &space) == 0
          ? static_cast<unsigned long long>(space.f_bavail) * space.f_frsize
          : 0;
  BeginListedNames(hostFolder);
  long count = ListMatching(entries, folder, pattern, out);
  if (reader.Close() != 0 && errno != EINTR)
    RaiseError(ErrorNumberOfErrno(errno));
  return count;
}

// The listing, made in the thread it is called in.
std::string ListingOf(std::string_view dosPath) {
  char drive = CurrentDosDrive();
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    drive = UpperCase(dosPath.substr(0, 1))[0];
    std::string root = {drive, ':', '\\'};
    if (drive < 'A' || drive > 'Z' || ResolveDosPath(root, false).Error != 0) {
      return std::string("Invalid drive specification") +
             std::string(LineEndText);
    }
  }
  // "<", ">" and "|" belong to the command line, never to a DOS name:
  // their presence means the path swallowed shell syntax.
  if (dosPath.find_first_of("<>|") != std::string_view::npos) {
    return Message(drive, "File not found");
  }
  ResolvedPath resolved = ResolveDosPath(dosPath, true);
  if (FolderUnreadable(resolved.Error)) RaiseError(resolved.Error);
  if (resolved.Error == ErrorNumber::PathNotFound)
    return Message(drive, "Path not found");
  if (resolved.Error != 0) return Message(drive, "File not found");

  std::string_view afterDrive = dosPath;
  if (afterDrive.size() >= 2 && afterDrive[1] == ':')
    afterDrive.remove_prefix(2);
  size_t lastSeparator = afterDrive.find_last_of("\\/");
  std::string_view lastPart = lastSeparator == std::string_view::npos
                                  ? afterDrive
                                  : afterDrive.substr(lastSeparator + 1);
  std::string_view folderPart =
      dosPath.substr(0, dosPath.size() - lastPart.size());

  std::string hostFolder = resolved.HostFolder;
  std::string pattern = "*.*";
  std::string_view headingPart = dosPath;
  // The folder as DOS names it, wherever the name started from.
  std::string heading = resolved.DosFolder;
  if (!resolved.LastName.empty()) {
    std::string named = HostPathOf(resolved);
    struct stat info;
    bool namesFolder = !HasWildcard(resolved.LastName) &&
                       !resolved.HostEntry.empty() &&
                       stat(named.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (namesFolder) {
      hostFolder = named;
      if (!heading.empty()) {
        if (heading.back() != '\\') heading += '\\';
        heading += resolved.LastName;
      }
    } else {
      pattern = UpperCase(resolved.LastName);
      // DOS lists every extension of a name given without one.
      if (pattern.find('.') == std::string::npos &&
          (lastPart.empty() || lastPart.back() != '.')) {
        pattern += ".*";
      }
      headingPart = folderPart;
    }
  }

  std::string out;
  AppendLine(out, VolumeLine(drive));
  if (heading.empty()) heading = TypedHeadingFolder(headingPart, drive);
  AppendLine(out, " Directory of " + heading);
  AppendLine(out, "");
  unsigned long long bytesFree = 0;
  long count = ListEntries(hostFolder, pattern, out, &bytesFree);
  if (count < 0) return Message(drive, "Path not found");
  if (count == 0) {
    AppendLine(out, "File not found");
    return out;
  }
  char total[64];
  std::snprintf(total, sizeof total, "%9ld File(s) %12llu bytes free", count,
                bytesFree);
  AppendLine(out, total);
  return out;
}

// Shared by DIR and the work that lists, freed by whichever lets go
// last: an abandoned listing still notes into it.  Counted by hand, as
// the work's own record is: no virtual call, which a sanitizer checks
// with a descriptor that a run short of them may not have.
struct SharedNotes {
  ListedNames Notes;
  std::atomic<int> Holders{2};
};

struct NotesHold {
  SharedNotes* Shared;
  ~NotesHold() {
    if (Shared->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete Shared;
  }
};

}  // namespace

std::string DirListing(std::string_view dosPath) {
  // Every call may wait on a drive that never answers: the listing runs
  // aside, so that Ctrl+C still ends the run.  The path is the work's
  // own copy, since Ctrl+C leaves the work behind, and so are the notes
  // until the work has ended.
  auto* shared = new SharedNotes;
  NotesHold caller{shared};
  std::string listing = RunAbandonable([path = std::string(dosPath), shared] {
    NotesHold work{shared};
    NotingListedNames noting(&shared->Notes);
    return ListingOf(path);
  });
  KeepListedNames(std::move(shared->Notes));
  return listing;
}

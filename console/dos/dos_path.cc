#include "console/dos/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/dos/current_directory.h"
#include "console/dos/dos_aliases.h"
#include "console/dos/drive_map.h"
#include "console/dos/host_text.h"
#include "console/dos/text_rules.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsPattern(char c) { return c == '*' || c == '?'; }

bool IsForbidden(char c) {
  auto code = static_cast<unsigned char>(c);
  if (code < 32) return true;
  switch (code) {
    case 34:
    case 43:
    case 44:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
    case 91:
    case 93:
    case 124:
      return true;
  }
  return false;
}

bool IsFolder(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host folder of drive letter (upper case), empty when the drive
// does not exist.
std::string DriveRoot(char drive) {
  DriveMapping mapping = MapDrive(drive);
  if (mapping.Origin == DriveOrigin::Image) return {};
  return IsFolder(mapping.Folder) ? mapping.Folder : std::string();
}

// Where the host's current directory stands among the drives.
struct CurrentFolder {
  char Drive = 0;    // 0 when it lies outside every drive's folder
  std::string Root;  // that drive's host folder
  std::vector<std::string> Parts;  // host names from Root down to it
};

std::vector<std::string> HostParts(std::string_view below) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < below.size()) {
    size_t end = below.find('/', start);
    if (end == std::string_view::npos) end = below.size();
    if (end > start) parts.emplace_back(below.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The folder's path with links resolved, as getcwd reports the current
// directory; the path itself when it cannot be resolved.
std::string RealFolder(const std::string& folder) {
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr) return folder;
  std::string path = real;
  std::free(real);
  return path;
}

// Whether the path is the folder or lies below it; both have their links
// resolved, the folder without a trailing "/".
bool LiesInFolder(const std::string& path, const std::string& folder) {
  return folder == "/" || path == folder ||
         (path.size() > folder.size() && path.starts_with(folder) &&
          path[folder.size()] == '/');
}

// A drive's folder as LiesInFolder takes it: links resolved, no
// trailing "/".
std::string RealDriveFolder(const std::string& root) {
  std::string real = RealFolder(root);
  if (real != "/" && !real.empty() && real.back() == '/') real.pop_back();
  return real;
}

CurrentFolder FindCurrentFolder() {
  std::string here = CurrentDirectory();
  for (char drive : std::string_view("CABDEFGHIJKLMNOPQRSTUVWXYZ")) {
    std::string root = DriveRoot(drive);
    if (root.empty()) continue;
    std::string real = RealDriveFolder(root);
    if (!LiesInFolder(here, real)) continue;
    CurrentFolder current;
    current.Drive = drive;
    current.Root = root;
    current.Parts = HostParts(std::string_view(here).substr(real.size()));
    return current;
  }
  return {};
}

std::string JoinHost(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// The 8.3 form of one component: trailing blanks of each part and a
// trailing "." dropped, the name cut to 8 and the extension to 3.
// Nothing when no DOS name can be made of it.
std::optional<std::string> DosComponent(std::string_view component) {
  size_t dot = component.find('.');
  std::string base = TrimRight(component.substr(0, dot));
  std::string extension;
  if (dot != std::string_view::npos) {
    extension = TrimRight(component.substr(dot + 1));
    if (extension.find('.') != std::string::npos) return std::nullopt;
  }
  if (base.empty()) return std::nullopt;
  std::string name = base.substr(0, 8);
  if (!extension.empty()) name += "." + extension.substr(0, 3);
  return name;
}

// Calls visit(hostName, dosName) for the entries of folder in the order
// the host lists them, until it returns true.  Returns 0; 67 when the
// folder cannot be opened for want of a descriptor, and 57 when its
// reading fails part way: neither must pass for a folder without the
// name.  A folder that cannot be opened otherwise has no names.
template <typename Visit>
int VisitDosNames(const std::string& folder, Visit visit) {
  DIR* entries = RetryInterrupted([&] { return opendir(folder.c_str()); });
  if (entries == nullptr)
    return errno == EMFILE || errno == ENFILE ? ErrorNumber::TooManyFiles : 0;
  FolderDosNames names;
  int error = 0;
  for (;;) {
    const struct dirent* entry = RetryInterrupted([&] {
      errno = 0;
      return readdir(entries);
    });
    if (entry == nullptr) {
      if (errno != 0) error = ErrorNumber::DeviceIoError;
      break;
    }
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (visit(name, names.Next(name))) break;
  }
  closedir(entries);
  return error;
}

// The host entry of a folder that a DOS name matches, empty when none.
struct EntryMatch {
  int Error = 0;
  std::string HostEntry;
};

// Under DOSBox's rules the entry that holds the name, the last listed of
// two that hold it, as DOSBox opens; under the 8.3 rules the same bytes
// first, then the same name ignoring the case of a..z.
EntryMatch MatchEntry(const std::string& folder, const std::string& dosName) {
  std::string wanted = UpperCase(dosName);
  bool dosBox = ActiveDosNameRules() == DosNameRules::DosBox;
  EntryMatch match;
  if (!dosBox) {
    std::string exact = HostNameFromDos(dosName);
    struct stat info;
    if (lstat(JoinHost(folder, exact).c_str(), &info) == 0) {
      match.HostEntry = exact;
      return match;
    }
  }
  match.Error = VisitDosNames(
      folder, [&](std::string_view hostName, const std::string& name) {
        bool same = dosBox ? name == wanted
                           : UpperCase(DosTextFromHost(hostName)) == wanted;
        if (same) match.HostEntry = hostName;
        return same && !dosBox;
      });
  return match;
}

// The DOS name of a host entry of folder; its upper-case form when the
// folder cannot be read.
std::string DosNameInFolder(const std::string& folder,
                            const std::string& hostName) {
  if (ActiveDosNameRules() != DosNameRules::DosBox)
    return UpperCase(DosTextFromHost(hostName));
  std::string dosName = UpperCase(hostName);
  VisitDosNames(folder, [&](std::string_view entry, const std::string& name) {
    if (entry != hostName) return false;
    dosName = name;
    return true;
  });
  return dosName;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A DOS path resolved one component at a time.
struct PathWalk {
  bool AllowPatterns = false;
  std::string Folder;                  // where ".." stops
  std::vector<std::string> HostParts;  // host folders entered below Folder
  std::string LastName;                // as in ResolvedPath, once the
  std::string HostEntry;               // last component is entered

  std::string HostFolder() const {
    std::string path = Folder;
    for (const std::string& part : HostParts) path = JoinHost(path, part);
    return path;
  }
};

// Enters one component of the path: a folder must exist, the last
// component need not.  Returns 0 or the error number.
int EnterComponent(PathWalk& walk, std::string_view part, bool isLast) {
  if (part.empty() || part == ".") return 0;
  if (part == "..") {
    if (!walk.HostParts.empty()) walk.HostParts.pop_back();
    return 0;
  }
  bool pattern = part.find_first_of("*?") != std::string_view::npos;
  if (pattern && !(isLast && walk.AllowPatterns))
    return ErrorNumber::BadFileName;
  std::optional<std::string> component = DosComponent(part);
  if (!component) return ErrorNumber::BadFileName;
  const std::string& dosName = *component;
  std::string base = walk.HostFolder();
  if (isLast) {
    walk.LastName = UpperCase(dosName);
    if (pattern) return 0;
    EntryMatch match = MatchEntry(base, dosName);
    walk.HostEntry = match.HostEntry;
    return match.Error;
  }
  EntryMatch match = MatchEntry(base, dosName);
  if (match.Error != 0) return match.Error;
  if (match.HostEntry.empty() || !IsFolder(JoinHost(base, match.HostEntry)))
    return ErrorNumber::PathNotFound;
  walk.HostParts.push_back(match.HostEntry);
  return 0;
}

}  // namespace

ResolvedPath ResolveDosPath(std::string_view dosPath, bool allowPatterns) {
  auto fail = [](int error) {
    ResolvedPath failed;
    failed.Error = error;
    return failed;
  };

  std::string_view rest = dosPath;
  CurrentFolder current = FindCurrentFolder();
  char drive = current.Drive != 0 ? current.Drive : 'C';
  bool named = rest.size() >= 2 && rest[1] == ':';
  if (named) {
    drive = UpperCase(rest.substr(0, 1))[0];
    if (drive < 'A' || drive > 'Z') return fail(ErrorNumber::BadFileName);
    rest.remove_prefix(2);
  }
  bool fromRoot = !rest.empty() && IsSeparator(rest[0]);
  // ".." stops at the walk's folder: the drive's root, or for a relative
  // name outside every drive the current directory.
  PathWalk walk;
  walk.AllowPatterns = allowPatterns;
  if (!named && !fromRoot && current.Drive == 0) {
    walk.Folder = CurrentDirectory();
    drive = 0;
  } else {
    walk.Folder = drive == current.Drive ? current.Root : DriveRoot(drive);
    if (walk.Folder.empty()) return fail(ErrorNumber::PathNotFound);
    if (!fromRoot && drive == current.Drive) walk.HostParts = current.Parts;
  }
  for (char c : rest) {
    if (IsForbidden(c)) return fail(ErrorNumber::BadFileName);
  }

  std::vector<std::string_view> parts = Components(rest);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (int error = EnterComponent(walk, parts[i], i + 1 == parts.size()))
      return fail(error);
  }
  ResolvedPath result;
  result.HostFolder = walk.HostFolder();
  result.LastName = walk.LastName;
  result.HostEntry = walk.HostEntry;
  result.Drive = drive;
  if (drive != 0) {
    result.DosFolder = {drive, ':', '\\'};
    std::string above = walk.Folder;
    for (const std::string& p : walk.HostParts) {
      if (result.DosFolder.back() != '\\') result.DosFolder += '\\';
      result.DosFolder += DosNameInFolder(above, p);
      above = JoinHost(above, p);
    }
  }
  return result;
}

char CurrentDosDrive() {
  char drive = FindCurrentFolder().Drive;
  return drive != 0 ? drive : 'C';
}

std::string HostPathOf(const ResolvedPath& resolved) {
  if (resolved.LastName.empty()) return resolved.HostFolder;
  std::string name = resolved.HostEntry.empty()
                         ? HostNameFromDos(resolved.LastName)
                         : resolved.HostEntry;
  return JoinHost(resolved.HostFolder, name);
}

std::string DosNameOfHostEntry(std::string_view hostName) {
  std::string dosName;
  if (!Cp437FromHostText(hostName, dosName)) return {};
  size_t dot = dosName.find('.');
  size_t baseLength = dot == std::string::npos ? dosName.size() : dot;
  if (baseLength == 0 || baseLength > 8) return {};
  if (dot != std::string::npos) {
    size_t extensionLength = dosName.size() - dot - 1;
    if (extensionLength == 0 || extensionLength > 3) return {};
    if (dosName.find('.', dot + 1) != std::string::npos) return {};
  }
  for (char c : dosName) {
    if (IsForbidden(c) || IsPattern(c) || c == ' ' || IsSeparator(c)) return {};
  }
  return UpperCase(dosName);
}

namespace {

// A name or pattern as the two blank-filled fields of a DOS directory
// entry, "*" filling the rest of its field with "?".
std::string EntryFields(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto field = [](std::string_view part, size_t width) {
    std::string out;
    for (char c : part) {
      if (out.size() == width) break;
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += c;
    }
    out.append(width - out.size(), ' ');
    return out;
  };
  return field(base, 8) + field(extension, 3);
}

}  // namespace

bool DosPatternMatches(std::string_view pattern, std::string_view dosName) {
  std::string want = EntryFields(pattern);
  std::string have = EntryFields(dosName);
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

std::string HostNameFromDos(std::string_view cp437) {
  if (ActiveDosNameRules() == DosNameRules::DosBox) return std::string(cp437);
  return HostTextFromCp437(cp437);
}

std::string DosTextFromHost(std::string_view hostName) {
  if (ActiveDosNameRules() == DosNameRules::DosBox)
    return std::string(hostName);
  std::string text;
  Cp437FromHostText(hostName, text);
  return text;
}

bool LiesInDosFolders(const std::string& realPath) {
  if (LiesInFolder(realPath, RealFolder(CurrentDirectory()))) return true;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string root = DriveRoot(drive);
    if (root.empty()) continue;
    if (LiesInFolder(realPath, RealDriveFolder(root))) return true;
  }
  return false;
}

#include "console/dos/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "console/dos/current_directory.h"
#include "console/dos/dos_aliases.h"
#include "console/dos/dos_name_rules.h"
#include "console/dos/drive_map.h"
#include "console/dos/file_holds.h"
#include "console/dos/host_path.h"
#include "console/dos/host_text.h"
#include "console/dos/regular_file.h"
#include "console/dos/text_rules.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"

namespace {

struct KeptListing {
  DosNameRules Rules;
  std::vector<ListedEntry> Entries;  // in the order the host lists them
  bool Afresh = false;               // a reading made by ReadFolderEntries
};

// What the open FolderViews keep (FolderView in dos_path.h).
struct KeptView {
  int Depth = 0;  // the views open; 0: nothing kept serves
  std::optional<std::string> CurrentDirectory;
  std::map<char, std::string> DriveRoots;
  std::unordered_map<std::string, std::string> RealFolders;
  std::unordered_map<std::string, KeptListing> Listings;
  std::unordered_set<std::string> HeldFolders;  // HoldFolder gave 0
};

KeptView OpenViews;

bool Keeping() { return OpenViews.Depth > 0; }

// What compute() gives for key, kept in kept while a view is open.
template <typename Map, typename Key, typename Compute>
typename Map::mapped_type KeptOr(Map& kept, const Key& key, Compute compute) {
  if (!Keeping()) return compute();
  auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  return kept.emplace(key, compute()).first->second;
}

// The current directory (current_directory.h), kept while a view is open.
std::string KeptCurrentDirectory() {
  if (!Keeping()) return CurrentDirectory();
  if (!OpenViews.CurrentDirectory)
    OpenViews.CurrentDirectory = CurrentDirectory();
  return *OpenViews.CurrentDirectory;
}

// The host folder of drive letter (upper case), empty when the drive
// does not exist.
std::string DriveRoot(char drive) {
  return KeptOr(OpenViews.DriveRoots, drive, [&] {
    DriveMapping mapping = MapDrive(drive);
    if (mapping.Origin == DriveOrigin::Image || mapping.Folder.empty())
      return std::string();
    // The current directory is a folder.
    if (mapping.Folder == KeptCurrentDirectory()) return mapping.Folder;
    return IsFolder(mapping.Folder) ? mapping.Folder : std::string();
  });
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
  return KeptOr(OpenViews.RealFolders, folder, [&] {
    char* real = realpath(folder.c_str(), nullptr);
    if (real == nullptr) return folder;
    std::string path = real;
    std::free(real);
    return path;
  });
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
  // The current directory has its links resolved: a root it lies in by
  // name alone has none either.
  std::string named = root;
  if (named.size() > 1 && named.back() == '/') named.pop_back();
  if (!named.empty() && named[0] == '/' &&
      LiesInFolder(KeptCurrentDirectory(), named))
    return named;
  std::string real = RealFolder(root);
  if (real != "/" && !real.empty() && real.back() == '/') real.pop_back();
  return real;
}

CurrentFolder FindCurrentFolder() {
  std::string here = KeptCurrentDirectory();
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

// The folder's entries with their DOS names, read whole for a view; 67
// in error when it cannot be opened for want of a descriptor, 57 when
// its reading fails part way, nothing either way.  Nothing, without an
// error, for a folder that cannot be opened otherwise (that may still be
// searched through: its names are then looked up one by one).
std::optional<KeptListing> ReadListing(const std::string& folder, int& error) {
  KeptListing listing{ActiveDosNameRules(), {}};
  DIR* entries = RetryInterrupted([&] { return opendir(folder.c_str()); });
  if (entries == nullptr) {
    if (errno == EMFILE || errno == ENFILE) error = ErrorNumber::TooManyFiles;
    return std::nullopt;
  }
  FolderDosNames names(listing.Rules);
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
    listing.Entries.push_back(
        {std::string(name), names.Next(name), entry->d_type});
  }
  closedir(entries);
  if (error != 0) return std::nullopt;
  return listing;
}

// The listing the open view keeps of folder, read now when it has none;
// an empty one with error set when the reading failed (ReadListing),
// which is not kept; nullptr without a view, or for a folder that cannot
// be opened otherwise.
const KeptListing* ListingOf(const std::string& folder, int& error) {
  static const KeptListing None{};
  if (!Keeping()) return nullptr;
  auto found = OpenViews.Listings.find(folder);
  if (found != OpenViews.Listings.end() &&
      found->second.Rules == ActiveDosNameRules())
    return &found->second;
  std::optional<KeptListing> listing = ReadListing(folder, error);
  if (!listing) return error != 0 ? &None : nullptr;
  return &(OpenViews.Listings[folder] = std::move(*listing));
}

// Calls visit(hostName, dosName) for the entries of folder in the order
// the host lists them, until it returns true, once the folder is read
// whole (or kept by a view).  Returns 0; 67 when the
// folder cannot be opened for want of a descriptor, and 57 when its
// reading fails part way: neither must pass for a folder without the
// name.  A folder that cannot be opened otherwise has no names.
template <typename Visit>
int VisitDosNames(const std::string& folder, Visit visit) {
  int error = 0;
  const KeptListing* kept = ListingOf(folder, error);
  std::optional<KeptListing> read;
  if (kept == nullptr && error == 0) {
    read = ReadListing(folder, error);
    if (read) kept = &*read;
  }
  if (kept == nullptr) return error;
  for (const ListedEntry& entry : kept->Entries)
    if (visit(std::string_view(entry.HostName), entry.DosName)) break;
  return error;
}

// The host entry of a folder that a DOS name matches, empty when none.
struct EntryMatch {
  int Error = 0;
  std::string HostEntry;
  // From a kept listing: whether it was one, and the entry's d_type.
  bool Listed = false;
  unsigned char Type = DT_UNKNOWN;
};

// Under DOSBox's rules the entry that holds the name, the last listed of
// two that hold it, as DOSBox opens; under the 8.3 rules the same bytes
// first, then the same name ignoring the case of a..z.
EntryMatch MatchEntry(const std::string& folder, const std::string& dosName) {
  std::string wanted = UpperCase(dosName);
  bool dosBox = ActiveDosNameRules() == DosNameRules::DosBox;
  EntryMatch match;
  if (const KeptListing* kept = ListingOf(folder, match.Error)) {
    if (match.Error != 0) return match;
    std::string exact = dosBox ? std::string() : HostNameFromDos(dosName);
    const ListedEntry* found = nullptr;
    for (const ListedEntry& entry : kept->Entries) {
      if (dosBox) {
        if (entry.DosName == wanted) found = &entry;
      } else if (entry.HostName == exact) {
        found = &entry;
        break;
      } else if (!found &&
                 UpperCase(DosTextFromHost(entry.HostName)) == wanted) {
        found = &entry;
      }
    }
    match.Listed = true;
    if (found) {
      match.HostEntry = found->HostName;
      match.Type = found->Type;
    }
    return match;
  }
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
    while (end < path.size() && !IsDosSeparator(path[end])) ++end;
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
  bool KnownPlainFile = false;
  bool PartsKnownFolders = true;  // no HostParts entry may be a link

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
    walk.KnownPlainFile =
        match.Listed && (match.HostEntry.empty() || match.Type == DT_REG);
    return match.Error;
  }
  EntryMatch match = MatchEntry(base, dosName);
  if (match.Error != 0) return match.Error;
  // The listing's type, when it tells, spares a look at the entry.
  bool folder = match.Type == DT_DIR ||
                (match.Type != DT_REG && !match.HostEntry.empty() &&
                 IsFolder(JoinHost(base, match.HostEntry)));
  if (match.HostEntry.empty() || !folder) return ErrorNumber::PathNotFound;
  walk.PartsKnownFolders = walk.PartsKnownFolders && match.Type == DT_DIR;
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
  bool fromRoot = !rest.empty() && IsDosSeparator(rest[0]);
  // ".." stops at the walk's folder: the drive's root, or for a relative
  // name outside every drive the current directory.
  PathWalk walk;
  walk.AllowPatterns = allowPatterns;
  if (!named && !fromRoot && current.Drive == 0) {
    walk.Folder = KeptCurrentDirectory();
    drive = 0;
  } else {
    walk.Folder = drive == current.Drive ? current.Root : DriveRoot(drive);
    if (walk.Folder.empty()) return fail(ErrorNumber::PathNotFound);
    if (!fromRoot && drive == current.Drive) walk.HostParts = current.Parts;
  }
  for (char c : rest) {
    if (IsForbiddenInDosName(c)) return fail(ErrorNumber::BadFileName);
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
  result.KnownPlainFile = walk.KnownPlainFile;
  if (walk.KnownPlainFile && walk.PartsKnownFolders) {
    std::string real = RealDriveFolder(walk.Folder);
    for (const std::string& part : walk.HostParts) real = JoinHost(real, part);
    result.RealHostFolder = real;
  }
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
  if (LiesInFolder(realPath, RealFolder(KeptCurrentDirectory()))) return true;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string root = DriveRoot(drive);
    if (root.empty()) continue;
    if (LiesInFolder(realPath, RealDriveFolder(root))) return true;
  }
  return false;
}

FolderView::FolderView() { ++OpenViews.Depth; }

FolderView::~FolderView() {
  if (--OpenViews.Depth <= 0) OpenViews = KeptView{};
}

int ReadFolderEntries(const std::string& hostFolder,
                      const std::function<void(const ListedEntry&)>& visit) {
  int error = 0;
  std::optional<KeptListing> listing = ReadListing(hostFolder, error);
  if (!listing) return error;
  for (const ListedEntry& entry : listing->Entries) visit(entry);
  // The newest reading of the folder is the truest the view can keep.
  if (Keeping()) {
    listing->Afresh = true;
    OpenViews.Listings[hostFolder] = std::move(*listing);
  }
  return error;
}

bool ForEachEntryReadAfresh(
    const std::string& hostFolder,
    const std::function<void(const std::string&)>& visit) {
  if (!Keeping()) return false;
  auto found = OpenViews.Listings.find(hostFolder);
  if (found == OpenViews.Listings.end() || !found->second.Afresh) return false;
  for (const ListedEntry& entry : found->second.Entries) visit(entry.HostName);
  return true;
}

void ForgetKeptFolders() {
  int depth = OpenViews.Depth;
  OpenViews = KeptView{};
  OpenViews.Depth = depth;
}

FreshFolderView::FreshFolderView() : Saved(OpenViews.Depth) {
  OpenViews.Depth = 0;
}

FreshFolderView::~FreshFolderView() { OpenViews.Depth = Saved; }

namespace {

// The kept listing of hostPath's folder and the file's name in it;
// nullptr when none is kept.  A folder kept under another path (a link
// on the way) cannot be told apart, so then nothing kept stays.
KeptListing* ListingHolding(const std::string& hostPath, std::string& folder,
                            std::string& name) {
  if (OpenViews.Listings.empty()) return nullptr;
  size_t slash = hostPath.rfind('/');
  folder = slash == std::string::npos ? "." : hostPath.substr(0, slash);
  if (folder.empty()) folder = "/";
  name = hostPath.substr(slash == std::string::npos ? 0 : slash + 1);
  auto found = OpenViews.Listings.find(folder);
  if (found == OpenViews.Listings.end()) {
    OpenViews.Listings.clear();
    return nullptr;
  }
  return &found->second;
}

// Whether the host name, as DOS text in upper case, is name (upper
// case).  Without a conversion for a name of printable ASCII, which is
// its own DOS text, as nearly all are: a folder may list 100,000.
bool IsNameInAnyCase(std::string_view hostName, std::string_view name) {
  bool printable = true;
  for (char c : hostName) printable = printable && c >= ' ' && c <= '~';
  if (!printable) return UpperCase(DosTextFromHost(hostName)) == name;
  if (hostName.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = hostName[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != name[i]) return false;
  }
  return true;
}

}  // namespace

void NoteHostFileMade(const std::string& hostPath) {
  std::string folder, name;
  KeptListing* kept = ListingHolding(hostPath, folder, name);
  if (kept == nullptr) return;
  for (ListedEntry& entry : kept->Entries) {
    if (entry.HostName != name) continue;
    entry.Type = DT_REG;
    return;
  }
  // A new upper-case 8.3 name without "~" that no entry holds in any case
  // keeps itself as its DOS name wherever the host lists it, and changes
  // no other entry's; for any other the folder is read again.
  bool plain =
      DosNameOfHostEntry(name) == name && name.find('~') == std::string::npos;
  for (const ListedEntry& entry : kept->Entries)
    plain = plain && !IsNameInAnyCase(entry.HostName, name) &&
            entry.DosName != name;
  if (!plain) {
    OpenViews.Listings.erase(folder);
    return;
  }
  kept->Entries.push_back({name, name, DT_REG});
}

void NoteHostFileGone(const std::string& hostPath) {
  std::string folder, name;
  KeptListing* kept = ListingHolding(hostPath, folder, name);
  if (kept == nullptr) return;
  std::erase_if(kept->Entries, [&](const ListedEntry& entry) {
    return entry.HostName == name;
  });
  // The DOS names of those listed after it may change with it gone.
  FolderDosNames names(kept->Rules);
  for (ListedEntry& entry : kept->Entries)
    entry.DosName = names.Next(entry.HostName);
}

int HoldFolderOfView(const std::string& hostFolder) {
  if (Keeping() && OpenViews.HeldFolders.contains(hostFolder)) return 0;
  int error = HoldFolder(hostFolder);
  if (error == 0 && Keeping()) OpenViews.HeldFolders.insert(hostFolder);
  return error;
}

std::string RealFolderPath(const std::string& folder) {
  return RealFolder(folder);
}

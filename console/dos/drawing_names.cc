#include "console/dos/drawing_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "console/dos/dos_name_rules.h"
#include "console/dos/dos_path.h"
#include "console/dos/host_path.h"
#include "console/dos/regular_file.h"
#include "console/dos/text_rules.h"

namespace {

// What a DOS program finds when it opens the path: an ordinary file (a
// link followed), or not.
bool IsOrdinaryFile(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entries a DOS program could open as a file under the name: those
// the host can open as one, folders and links to nothing left out.
bool OpensAsFile(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// "a", "a and b", "a, b and c".
std::string Enumeration(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

[[noreturn]] void RaiseForDrawing(int code, const DrawingNames& names,
                                  std::string_view dosName,
                                  std::string hostText) {
  std::string dosPath = names.DosFolder;
  if (dosPath.empty() || dosPath.back() != '\\') dosPath += '\\';
  dosPath += dosName;
  FileScope scope({dosPath, std::move(hostText)});
  RaiseError(code);
}

using ByName = DrawingNames::ByName;
constexpr size_t StartLength = 20;

// Bytes as a number whose order is theirs: the first one most
// significant.
template <typename Number>
Number BigEndian(const unsigned char* bytes) {
  Number value = 0;
  for (size_t i = 0; i < sizeof(Number); ++i) value = (value << 8) | bytes[i];
  return value;
}

ByName StartOf(std::string_view dosName, uint32_t index) {
  unsigned char start[StartLength] = {};
  std::memcpy(start, dosName.data(), std::min(dosName.size(), StartLength));
  return {{BigEndian<uint64_t>(start), BigEndian<uint64_t>(start + 8)},
          BigEndian<uint32_t>(start + 16),
          index};
}

// The order of two starts: below 0, 0 or above.
int CompareStarts(const ByName& a, const ByName& b) {
  if (a.Start[0] != b.Start[0]) return a.Start[0] < b.Start[0] ? -1 : 1;
  if (a.Start[1] != b.Start[1]) return a.Start[1] < b.Start[1] ? -1 : 1;
  if (a.StartEnd != b.StartEnd) return a.StartEnd < b.StartEnd ? -1 : 1;
  return 0;
}

// Orders an entry's name against a name (its start and the whole):
// the starts first, then, only when both fill theirs, the whole names.
int CompareNames(const DrawingNames& names, const ByName& entry,
                 const ByName& start, std::string_view dosName) {
  int order = CompareStarts(entry, start);
  if (order != 0 || dosName.size() < StartLength) return order;
  return names.Entries[entry.Index].DosName.compare(dosName);
}

// Whether a comes before b in Sorted.
bool SortsBefore(const DrawingNames& names, const ByName& a, const ByName& b) {
  int order = CompareStarts(a, b);
  // A start that ends in a byte of the name is all of the name or part.
  if (order == 0 && (b.StartEnd & 0xFF) != 0)
    order =
        names.Entries[a.Index].DosName.compare(names.Entries[b.Index].DosName);
  return order != 0 ? order < 0 : a.Index < b.Index;
}

// Where the entries that hold the DOS name stand in Sorted, in the order
// the host lists them: [first, last), empty when none does.
struct HolderRange {
  size_t First = 0;
  size_t Last = 0;
};

HolderRange HoldersOf(const DrawingNames& names, std::string_view dosName) {
  const std::vector<ByName>& sorted = names.Sorted;
  ByName start = StartOf(dosName, 0);
  auto before = [&](const ByName& entry) {
    return CompareNames(names, entry, start, dosName) < 0;
  };
  // Just after the last one found, or at it, as the list is sorted.
  size_t near = std::min(names.Near, sorted.size());
  HolderRange range;
  if (near < sorted.size() && !before(sorted[near]) &&
      (near == 0 || before(sorted[near - 1]))) {
    range.First = near;
  } else {
    range.First = static_cast<size_t>(
        std::partition_point(sorted.begin(), sorted.end(), before) -
        sorted.begin());
  }
  range.Last = range.First;
  while (range.Last < sorted.size() &&
         CompareNames(names, sorted[range.Last], start, dosName) == 0)
    ++range.Last;
  names.Near = range.Last;
  return range;
}

const std::string& HolderName(const DrawingNames& names, size_t at) {
  return names.Entries[names.Sorted[at].Index].HostName;
}

// The folder's DOS names, from one read of it made for this check alone:
// the stage must see the folder as it is now, not as any earlier look at
// it found it.
int ReadFolderAfresh(const std::string& hostFolder, std::string_view suffix,
                     DrawingNames& names) {
  int error = ReadFolderEntries(hostFolder, [&](const ListedEntry& entry) {
    if (!entry.DosName.empty() && entry.DosName.ends_with(suffix))
      names.Entries.push_back(entry);
  });
  names.Sorted.reserve(names.Entries.size());
  for (uint32_t i = 0; i < names.Entries.size(); ++i)
    names.Sorted.push_back(StartOf(names.Entries[i].DosName, i));
  std::sort(names.Sorted.begin(), names.Sorted.end(),
            [&](const ByName& a, const ByName& b) {
              return SortsBefore(names, a, b);
            });
  return error;
}

}  // namespace

std::string HostPathOfDrawing(const DrawingNames& names,
                              std::string_view dosName) {
  if (names.HostFolder.empty()) return {};
  HolderRange holders = HoldersOf(names, UpperCase(dosName));
  if (holders.Last > holders.First)
    return JoinHost(names.HostFolder, HolderName(names, holders.Last - 1));
  return JoinHost(names.HostFolder, HostNameFromDos(dosName));
}

namespace {

// HoldsUnopenableByte under the rules given.
bool HoldsUnopenableByteUnder(DosNameRules rules, std::string_view dosName) {
  if (rules != DosNameRules::DosBox) return false;
  // Found by opening a file of every byte in DOSBox: of the bytes above
  // 126 it opens names with these alone.
  for (char c : dosName) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x7F) continue;
    if (code != 0xA0 && code != 0xBD && code != 0xE5 && code != 0xF6 &&
        code != 0xFF)
      return true;
  }
  return false;
}

}  // namespace

bool HoldsUnopenableByte(std::string_view dosName) {
  return HoldsUnopenableByteUnder(ActiveDosNameRules(), dosName);
}

DrawingNames ReadDrawingNames(std::string_view dosFolder,
                              std::string_view extension,
                              const ListedNames& listed, CodeLocation where) {
  CallerScope caller(where);
  DrawingNames names;
  names.DosFolder = dosFolder;
  names.Rules = ActiveDosNameRules();
  ResolvedPath resolved = ResolveDosPath(dosFolder, false);
  if (FolderUnreadable(resolved.Error)) RaiseError(resolved.Error);
  if (resolved.Error != 0) return names;
  std::string hostFolder = HostPathOf(resolved);
  if (!IsFolder(hostFolder)) return names;
  names.HostFolder = hostFolder;
  std::string suffix =
      extension.empty() ? std::string() : "." + UpperCase(extension);
  if (int error = ReadFolderAfresh(hostFolder, suffix, names)) {
    FileScope scope({std::string(dosFolder), hostFolder});
    RaiseError(error);
  }
  if (listed.HostFolder == hostFolder) {
    ForEachRenamed(listed,
                   [&](std::string_view dosName, std::string_view hostName) {
                     names.ListedHostOf[std::string(dosName)] = hostName;
                   });
  }
  return names;
}

void CheckDrawingOpens(const DrawingNames& names, std::string_view dosName,
                       CodeLocation where) {
  CallerScope caller(where);
  std::string wanted = UpperCase(dosName);
  // The host entries that hold the name: nearly always one or none.
  HolderRange holders = HoldersOf(names, wanted);

  if (HoldsUnopenableByteUnder(names.Rules, wanted))
    RaiseForDrawing(ErrorNumber::BadFileName, names, wanted,
                    HostPathOfDrawing(names, wanted));

  std::vector<std::string> openable;
  if (holders.Last - holders.First > 1) {
    for (size_t at = holders.First; at < holders.Last; ++at) {
      std::string path = JoinHost(names.HostFolder, HolderName(names, at));
      if (OpensAsFile(path)) openable.push_back(path);
    }
    if (openable.size() > 1)
      RaiseForDrawing(ErrorNumber::FileAlreadyExists, names, wanted,
                      Enumeration(openable));
  }

  auto listed = names.ListedHostOf.find(wanted);
  if (listed == names.ListedHostOf.end()) return;
  std::string then = JoinHost(names.HostFolder, listed->second);
  // The one entry that holds the name now, as DOS opens it.
  std::string current;
  if (openable.size() == 1) {
    current = openable[0];
  } else if (holders.Last > holders.First) {
    current = JoinHost(names.HostFolder, HolderName(names, holders.Last - 1));
  }
  bool ordinary = !current.empty() && IsOrdinaryFile(current);
  if (ordinary && current == then) return;
  std::string nowText = current.empty() ? "no file"
                        : ordinary      ? current
                                        : current + " (no ordinary file)";
  RaiseForDrawing(ErrorNumber::FileNotFound, names, wanted,
                  nowText + ", listed as " + then);
}

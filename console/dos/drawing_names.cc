#include "console/dos/drawing_names.h"

#include <sys/stat.h>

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

// The folder's DOS names, from one read of it made for this check alone:
// the stage must see the folder as it is now, not as any earlier look at
// it found it.
int ReadFolderAfresh(const std::string& hostFolder, std::string_view suffix,
                     DrawingNames& names) {
  std::vector<ListedEntry> entries;
  int error = ReadFolderEntries(hostFolder, entries);
  for (ListedEntry& entry : entries) {
    if (entry.DosName.empty() || !entry.DosName.ends_with(suffix)) continue;
    names.HostsOf[std::move(entry.DosName)].push_back(
        std::move(entry.HostName));
  }
  return error;
}

}  // namespace

std::string HostPathOfDrawing(const DrawingNames& names,
                              std::string_view dosName) {
  if (names.HostFolder.empty()) return {};
  auto held = names.HostsOf.find(UpperCase(dosName));
  if (held != names.HostsOf.end() && !held->second.empty())
    return JoinHost(names.HostFolder, held->second.back());
  return JoinHost(names.HostFolder, HostNameFromDos(dosName));
}

bool HoldsUnopenableByte(std::string_view dosName) {
  if (ActiveDosNameRules() != DosNameRules::DosBox) return false;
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

DrawingNames ReadDrawingNames(std::string_view dosFolder,
                              std::string_view extension,
                              const ListedNames& listed, CodeLocation where) {
  CallerScope caller(where);
  DrawingNames names;
  names.DosFolder = dosFolder;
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
  auto now = names.HostsOf.find(wanted);
  const std::vector<std::string> none;
  const std::vector<std::string>& holders =
      now == names.HostsOf.end() ? none : now->second;

  if (HoldsUnopenableByte(wanted))
    RaiseForDrawing(ErrorNumber::BadFileName, names, wanted,
                    HostPathOfDrawing(names, wanted));

  std::vector<std::string> openable;
  if (holders.size() > 1) {
    for (const std::string& holder : holders) {
      std::string path = JoinHost(names.HostFolder, holder);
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
  } else if (!holders.empty()) {
    current = JoinHost(names.HostFolder, holders.back());
  }
  bool ordinary = !current.empty() && IsOrdinaryFile(current);
  if (ordinary && current == then) return;
  std::string nowText = current.empty() ? "no file"
                        : ordinary      ? current
                                        : current + " (no ordinary file)";
  RaiseForDrawing(ErrorNumber::FileNotFound, names, wanted,
                  nowText + ", listed as " + then);
}

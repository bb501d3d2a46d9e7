#include "console/dos/file_names.h"

#include <string>

#include "console/dos/dos_name_rules.h"
#include "console/dos/text_rules.h"

namespace {

// The rest of a name after a folder that exists, with the given
// separator between its components.
std::string RestOfName(std::string_view rest, char separator) {
  std::string text = UpperCase(rest);
  for (char& c : text)
    if (IsDosSeparator(c)) c = separator;
  return text;
}

}  // namespace

FileNames NamesOfResolved(const ResolvedPath& resolved,
                          std::string_view dosName) {
  FileNames names;
  names.Host = HostPathOf(resolved);
  if (resolved.Drive == 0) {
    names.Dos = UpperCase(dosName);
    return names;
  }
  names.Dos = resolved.DosFolder;
  if (!resolved.LastName.empty()) {
    if (names.Dos.back() != '\\') names.Dos += '\\';
    names.Dos += resolved.LastName;
  }
  return names;
}

FileNames NamesOfDosFile(std::string_view dosName) {
  ResolvedPath resolved = ResolveDosPath(dosName, true);
  if (resolved.Error == 0) return NamesOfResolved(resolved, dosName);
  // The longest leading part that resolves: its names, then the rest as
  // given.
  for (size_t cut = dosName.size(); cut > 0; --cut) {
    if (!IsDosSeparator(dosName[cut - 1])) continue;
    std::string_view head = dosName.substr(0, cut - 1);
    if (head.empty() || head.back() == ':') break;
    ResolvedPath part = ResolveDosPath(head, false);
    if (part.Error != 0) continue;
    FileNames names = NamesOfResolved(part, head);
    std::string_view rest = dosName.substr(cut - 1);
    names.Dos += RestOfName(rest, '\\');
    names.Host += HostNameFromDos(RestOfName(rest, '/'));
    return names;
  }
  return {UpperCase(dosName), {}};
}

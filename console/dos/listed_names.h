// The host entries that the last DIR listed under a DOS name other than
// their host name (an alias, a name put in upper case), so that a later
// stage can tell whether that DOS name still opens the same entry.
#pragma once

#include <string>
#include <string_view>

struct ListedNames {
  // The host folder listed; empty when no DIR ran.
  std::string HostFolder;
  // DOS name, NUL, host name, NUL, for each entry in the order the host
  // listed them: one buffer, so that a folder of 100,000 aliases costs
  // the listing no allocation per entry.  An entry whose DOS name is its
  // host name is not kept: nothing can tell it apart from the same name
  // made later, and a folder of DOS-made names costs nothing.
  std::string Renamed;
};

// Calls visit(dosName, hostName) for each entry noted.
template <typename Visit>
void ForEachRenamed(const ListedNames& listed, Visit visit) {
  std::string_view rest = listed.Renamed;
  while (!rest.empty()) {
    size_t dosEnd = rest.find('\0');
    size_t hostEnd = rest.find('\0', dosEnd + 1);
    visit(rest.substr(0, dosEnd),
          rest.substr(dosEnd + 1, hostEnd - dosEnd - 1));
    rest.remove_prefix(hostEnd + 1);
  }
}

// A DIR of hostFolder begins: what an earlier one noted is forgotten.
void BeginListedNames(const std::string& hostFolder);

// What the last DIR noted; the record is then empty.
ListedNames TakeListedNames();

// The record the notes go to.
ListedNames& ListingNotes();

// DIR listed hostName as dosName: noted when the two differ.
inline void NoteListedName(std::string_view dosName,
                           std::string_view hostName) {
  if (dosName == hostName) return;
  std::string& notes = ListingNotes().Renamed;
  notes.append(dosName);
  notes += '\0';
  notes.append(hostName);
  notes += '\0';
}

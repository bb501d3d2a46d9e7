// The host entries that the last DIR listed under a DOS name other than
// their host name (an alias, a name put in upper case), so that a later
// stage can tell whether that DOS name still opens the same entry.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ListedNames {
  // The host folder listed; empty when no DIR ran.
  std::string HostFolder;
  // (DOS name, host name), in the order the host listed them.  An entry
  // whose DOS name is its host name is not kept: nothing can tell it
  // apart from the same name made later, and a folder of DOS-made names
  // costs nothing.
  std::vector<std::pair<std::string, std::string>> Renamed;
};

// A DIR of hostFolder begins: what an earlier one noted is forgotten.
void BeginListedNames(const std::string& hostFolder);

// What the last DIR noted; the record is then empty.
ListedNames TakeListedNames();

// The record the notes go to.
ListedNames& ListingNotes();

// DIR listed hostName as dosName: noted when the two differ.
inline void NoteListedName(std::string_view dosName,
                           std::string_view hostName) {
  if (dosName != hostName)
    ListingNotes().Renamed.emplace_back(dosName, hostName);
}

#include "console/dos/listed_names.h"

#include <utility>

ListedNames& ListingNotes() {
  static ListedNames notes;
  return notes;
}

void BeginListedNames(const std::string& hostFolder) {
  ListedNames& notes = ListingNotes();
  notes.HostFolder = hostFolder;
  notes.Renamed.clear();
}

ListedNames TakeListedNames() { return std::exchange(ListingNotes(), {}); }

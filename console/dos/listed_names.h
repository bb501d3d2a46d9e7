// The host entries that the last DIR listed under a DOS name other than
// their host name (an alias, a name put in upper case), so that a later
// stage can tell whether that DOS name still opens the same entry.
//
// DIR runs its listing in a thread of its own, which may be abandoned
// (abandonable_work.h): the listing notes into a record it owns, and the
// record becomes the last DIR's only once the listing has ended.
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

// While one lives, the listing made in this thread notes into the record.
class NotingListedNames {
 public:
  explicit NotingListedNames(ListedNames* notes);
  ~NotingListedNames();
  NotingListedNames(const NotingListedNames&) = delete;
  NotingListedNames& operator=(const NotingListedNames&) = delete;

 private:
  ListedNames* Outer;
};

// The record this thread's listing notes into; null when none.
ListedNames* ListingNotes();

// A listing of hostFolder begins: what was noted before is forgotten.
inline void BeginListedNames(const std::string& hostFolder) {
  if (ListedNames* notes = ListingNotes()) {
    notes->HostFolder = hostFolder;
    notes->Renamed.clear();
  }
}

// The listing gave hostName as dosName: noted when the two differ.
inline void NoteListedName(std::string_view dosName,
                           std::string_view hostName) {
  if (dosName == hostName) return;
  ListedNames* notes = ListingNotes();
  if (notes == nullptr) return;
  notes->Renamed.append(dosName);
  notes->Renamed += '\0';
  notes->Renamed.append(hostName);
  notes->Renamed += '\0';
}

// A DIR's listing has ended: its notes are the last DIR's.
void KeepListedNames(ListedNames notes);

// What the last DIR noted; the record is then empty.
ListedNames TakeListedNames();

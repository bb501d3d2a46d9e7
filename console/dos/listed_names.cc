#include "console/dos/listed_names.h"

#include <utility>

namespace {

thread_local ListedNames* CurrentNotes = nullptr;

// Touched only by the thread that runs the stages.
ListedNames& LastListing() {
  static ListedNames last;
  return last;
}

}  // namespace

NotingListedNames::NotingListedNames(ListedNames* notes)
    : Outer(std::exchange(CurrentNotes, notes)) {}

NotingListedNames::~NotingListedNames() { CurrentNotes = Outer; }

ListedNames* ListingNotes() { return CurrentNotes; }

void KeepListedNames(ListedNames notes) { LastListing() = std::move(notes); }

ListedNames TakeListedNames() { return std::exchange(LastListing(), {}); }

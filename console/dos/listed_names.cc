#include "console/dos/listed_names.h"

#include <utility>

namespace {

thread_local ListedNames* CurrentNotes = nullptr;

// The names the last listing noted, kept for TakeListedNames; touched
// only by the thread that runs the stages.
ListedNames LastListingNames;

}  // namespace

NotingListedNames::NotingListedNames(ListedNames* notes)
    : Outer(std::exchange(CurrentNotes, notes)) {}

NotingListedNames::~NotingListedNames() { CurrentNotes = Outer; }

ListedNames* ListingNotes() { return CurrentNotes; }

void KeepListedNames(ListedNames notes) { LastListingNames = std::move(notes); }

ListedNames TakeListedNames() { return std::exchange(LastListingNames, {}); }

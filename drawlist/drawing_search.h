// Finds the drawings of a folder and writes the list file.
//
// The shell lists and sorts the folder into a scratch file, which is
// read into the list file and deleted; a missing or empty folder gives
// an empty list.  Failures raise their run-time errors, so a list file
// that was written is the whole listing.
#pragma once

#include "stages/run_settings.h"
#include "stages/search_result.h"

SearchResult SearchDrawings(const RunSettings& settings);

// Finds the drawings of a folder and writes the list file.
//
// Asks which folder to search (WorkDir unless answered); has the command
// shell list and sort that folder's drawings into "tmp." (first deleting
// a "tmp." left from an earlier run: error 75 when it cannot be
// deleted); writes one 8-character record per drawing to the list file
// "QUE.", in the listing's order and without any limit on their number;
// deletes "tmp.".  A folder without drawings, or one that does not
// exist, gives an empty list file.  File and shell failures raise their
// run-time errors.  Returns the folder searched and the list file.
#pragma once

#include "stages/run_settings.h"
#include "stages/search_result.h"

SearchResult SearchDrawings(const RunSettings& settings);

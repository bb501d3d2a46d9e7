// What the drawing search hands on: the folder it searched and the list
// file it wrote in the current folder; the editor and the batch file
// read them.
#pragma once

#include <string>

#include "console/dos/listed_names.h"

struct SearchResult {
  std::string SearchDir;
  std::string ListFile;
  // The drawings the listing named by another name than their host
  // name: the batch file checks that those names still open them.
  ListedNames Listed;
};

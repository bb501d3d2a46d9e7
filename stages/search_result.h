// What the drawing search hands on: the folder it searched and the list
// file it wrote in the current folder; the editor and the batch file
// read them.
#pragma once

#include <string>

struct SearchResult {
  std::string SearchDir;
  std::string ListFile;
};

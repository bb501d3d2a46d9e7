// Whether the DOS names a batch file will give the CAD program open, on
// the DOS side, the drawings the user reviewed under those names.
//
// A folder may hold two host entries that the DOS side gives one name
// (a copy of FLOORP~1.DWG from a DOS machine beside Floorplan-level2.dwg):
// DOS would open one of them for both.  And a folder may change between
// the search and the batch file: an alias moves to another file when
// entries of its stem come or go.  The folder is read afresh once for
// the whole batch, never once per name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/dos/dos_name_rules.h"
#include "console/dos/dos_path.h"
#include "console/dos/listed_names.h"
#include "console/run_error.h"

struct DrawingNames {
  std::string DosFolder;   // as the batch lines name it
  std::string HostFolder;  // empty when the folder is not there
  // The rules in force when the folder was read, which its checks keep.
  DosNameRules Rules = DosNameRules::DosBox;
  // Every entry of the folder whose DOS name ends in the drawings'
  // extension, in the order the host lists them.
  std::vector<ListedEntry> Entries;
  // The entries in the order of their DOS names, those of one name in
  // the host's order, each with the start of its name beside it: the
  // drawings come in the list's order, nearly always sorted, so that
  // looking them up walks this in step without a jump in memory.
  struct ByName {
    // The DOS name's first 20 bytes, NUL-filled, as numbers that order
    // as the bytes do.
    uint64_t Start[2];
    uint32_t StartEnd;
    uint32_t Index;  // in Entries
  };
  std::vector<ByName> Sorted;
  // Where the last lookup ended, for the next to look first.
  mutable size_t Near = 0;
  // The host name the search listed under a DOS name, where the two
  // differ (listed_names.h).
  std::unordered_map<std::string, std::string> ListedHostOf;
};

// Reads the folder's names afresh (one read of the folder) for drawings
// with the extension.  A folder that is not there gives no names; one
// whose reading fails raises its error (57, or 67 for want of a
// descriptor): a check against a shorter listing would pass anything.
DrawingNames ReadDrawingNames(std::string_view dosFolder,
                              std::string_view extension,
                              const ListedNames& listed,
                              CodeLocation where = CodeLocation::current());

// Raises, naming the drawing, when its DOS name (name and extension, no
// folder) does not open exactly the drawing listed under it:
//   64 "Bad file name": a byte that the DOS side refuses in a name it
//      opens, so no DOS name opens that file;
//   58 "File already exists": two host files or more hold the name;
//   53 "File not found": the search listed another host entry under the
//      name, or it no longer names an ordinary file.
// A name that names nothing, and was not listed under another host name,
// passes: the CAD program reports a drawing that is not there.
void CheckDrawingOpens(const DrawingNames& names, std::string_view dosName,
                       CodeLocation where = CodeLocation::current());

// The host path of the drawing's DOS name (name and extension) as the
// folder was read: the entry that holds it, else the name's own bytes
// in the folder; empty when the folder is not there.
std::string HostPathOfDrawing(const DrawingNames& names,
                              std::string_view dosName);

// Whether a DOS name holds a byte that the DOS side cannot open a file
// by (under DOSBox's rules, README.md "DOS names").
bool HoldsUnopenableByte(std::string_view dosName);

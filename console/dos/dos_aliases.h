// The DOS names of the entries of one host folder, as the DOS side that
// reads the drives gives them (dos_name_rules.h).  Under DOSBox's rules
// (README.md, "DOS names") a name that is no 8.3 name, or whose 8.3 name
// an entry before it holds, gets an alias STEM~N.EXT whose N depends on
// the entries before it in the order the host lists the folder, which
// DOSBox follows too.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "console/dos/dos_name_rules.h"
#include "console/dos/short_name_order.h"

class FolderDosNames {
 public:
  explicit FolderDosNames(DosNameRules rules = ActiveDosNameRules())
      : Rules(rules) {}

  // The DOS name of the next entry, given in the order the host lists the
  // folder ("." and ".." left out): empty when the DOS side cannot name
  // it (under the 8.3 rules).  The name of an entry depends on those
  // before it.
  std::string Next(std::string_view hostName);

 private:
  std::string NextDosBox(std::string_view hostName);
  size_t EndOfEqualRun(std::string_view longName, size_t at) const;

  DosNameRules Rules;
  // While every name so far was an upper-case 8.3 name, no two can
  // clash and no alias was made: the names wait here, 12 bytes each,
  // and go into Order only when a name needs the search.
  static constexpr size_t PlainWidth = 12;
  std::deque<std::array<char, PlainWidth>> Plain;
  bool Searching = false;
  // The names given so far: those kept as they were, and the aliases in
  // byte order.
  std::unordered_set<std::string> Taken;
  ShortNameOrder Order;
  // The long name being given an alias, kept for its buffer.
  std::string LongName;
};

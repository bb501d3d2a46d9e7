// The alias numbers against a plain model of the rule: the aliases made
// so far in one sorted array, halved by position, the run of equal ones
// walked one by one.  Slow, but it is the rule as written; the folders
// are random, made to collide (shared stems, dots, blanks, case).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "console/dos/dos_aliases.h"

namespace {

// At most 8 bytes before the first dot and 3 after it, no blank, not
// dots alone.
bool IsShort(std::string_view name) {
  size_t dot = std::min(name.find('.'), name.size());
  size_t after = dot == name.size() ? 0 : name.size() - dot - 1;
  return name.find_first_not_of('.') != std::string_view::npos &&
         name.find(' ') == std::string_view::npos && dot <= 8 && after <= 3;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// strncmp over count bytes, or strcmp against a name without "~".
int Compare(std::string_view longName, std::string_view shortName) {
  std::string a(longName), b(shortName);
  size_t tilde = b.find('~');
  if (tilde == std::string::npos) return std::strcmp(a.c_str(), b.c_str());
  long number =
      static_cast<long>(std::min(b.find('.', tilde), b.size()) - tilde);
  long stem = static_cast<long>(std::min({a.find('.'), a.size(), size_t{8}}));
  long count = std::max(static_cast<long>(tilde), stem - number);
  return std::strncmp(a.c_str(), b.c_str(), static_cast<size_t>(count));
}

class ModelNames {
 public:
  std::string Next(std::string_view hostName) {
    std::string upper = Upper(hostName);
    bool kept = IsShort(upper) && !Taken.contains(upper) &&
                !std::binary_search(Names.begin(), Names.end(), upper);
    if (kept) {
      size_t end = upper.find_last_not_of('.');
      std::string name = upper.substr(0, end + 1);
      Taken.insert(name);
      return name;
    }
    std::string longName;
    for (char c : upper)
      if (c != ' ') longName += c;
    if (longName.size() > 4)
      longName.erase(
          0, std::min(longName.find_first_not_of('.'), longName.size()));
    size_t lastDot = longName.rfind('.');
    std::string stem = longName.substr(0, longName.find('.'));
    std::string extension =
        lastDot == std::string::npos ? "" : longName.substr(lastDot + 1, 3);
    uint32_t found = 0;
    long low = 0, high = static_cast<long>(Names.size()) - 1;
    while (low <= high) {
      long middle = (low + high) / 2;
      int order = Compare(longName, Names[static_cast<size_t>(middle)]);
      if (order > 0) {
        low = middle + 1;
      } else if (order < 0) {
        high = middle - 1;
      } else {
        auto at = static_cast<size_t>(middle);
        do found = Numbers[at++];
        while (at < Names.size() && Compare(longName, Names[at]) == 0);
        break;
      }
    }
    std::string suffix = "~" + std::to_string(found + 1);
    std::string alias = stem.substr(0, 8 - std::min<size_t>(suffix.size(), 8));
    alias += suffix;
    if (!extension.empty()) alias += "." + extension;
    auto at = std::upper_bound(Names.begin(), Names.end(), alias);
    Numbers.insert(Numbers.begin() + (at - Names.begin()), found + 1);
    Names.insert(at, alias);
    return alias;
  }

 private:
  std::unordered_set<std::string> Taken;
  std::vector<std::string> Names;  // the aliases, sorted
  std::vector<uint32_t> Numbers;
};

// A host name built to meet others: a few stems, cut at random lengths,
// with dots, blanks, case changes and alias-like tails.
std::string RandomName(std::mt19937& random) {
  static const char* const Stems[] = {"a",       "ab",         "abcdefgh",
                                      "drawing", "drawing-of", "plan",
                                      "xy",      "floorplan",  "job"};
  static const char* const Tails[] = {"",     ".dwg",  ".DWG", ".dw",
                                      ".a.b", ".",     "..",   " x",
                                      "~1",   ".dwgx", ".b c"};
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  std::string name = Stems[pick(9)];
  if (pick(3) == 0)
    name = name.substr(0, 1 + pick(static_cast<int>(name.size())));
  if (pick(2) == 0) name += std::to_string(pick(pick(2) ? 20 : 200000));
  if (pick(6) == 0) name = "." + name;
  if (pick(8) == 0)
    name.insert(name.begin() + pick(static_cast<int>(name.size())), ' ');
  name += Tails[pick(11)];
  for (char& c : name)
    if (pick(4) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return name;
}

TEST(AliasNumbering, FollowsTheRuleInRandomFolders) {
  std::mt19937 random(29);
  for (int folder = 0; folder < 3000; ++folder) {
    int entries =
        1 + static_cast<int>(random() % (folder % 10 == 0 ? 2000 : 120));
    FolderDosNames names(DosNameRules::DosBox);
    ModelNames model;
    std::vector<std::string> listed;
    for (int i = 0; i < entries; ++i) {
      std::string host = RandomName(random);
      listed.push_back(host);
      std::string want = model.Next(host);
      std::string got = names.Next(host);
      if (got != want) {
        std::string trail;
        for (const std::string& name : listed) trail += "[" + name + "] ";
        FAIL() << "folder " << folder << ": " << host << " got " << got
               << ", the rule gives " << want << "\nlisted: " << trail;
      }
    }
  }
}

}  // namespace

#include "console/dos/dos_aliases.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "console/dos/text_rules.h"

namespace {

bool HasLowerCase(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string_view WithoutTrailingDots(std::string_view name) {
  size_t end = name.find_last_not_of('.');
  return name.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// An 8.3 name as DOSBox takes one: no blank, at most 8 bytes before the
// first dot (none at all when the name starts with it) and at most 3
// after it, dots included ("A..DW"); a name of dots alone is none.  Any
// other byte may stand in it.
bool IsShortName(std::string_view name) {
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  if (name.find(' ') != std::string_view::npos) return false;
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= 8;
  return dot <= 8 && name.size() - dot - 1 <= 3;
}

// text in upper case without its blanks, into out.
void UpperCaseWithoutBlanks(std::string_view text, std::string& out) {
  out.resize(text.size());
  size_t kept = 0;
  for (char c : text) {
    out[kept] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    kept += c != ' ';
  }
  out.resize(kept);
}

// Byte comparison over at most count bytes, the end of a text counting
// as a byte 0 below every other.
int CompareBytes(std::string_view a, std::string_view b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    int y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (x != y) return x - y;
    if (x == 0) return 0;
  }
  return 0;
}

// How the search compares a long name with a short name of the folder:
// against an alias, over its stem before the "~" or, when longer, over
// the long name's stem (at most 8, longStem) less the alias's "~N";
// against any other name, whole.
int CompareWithShortName(std::string_view longName, long longStem,
                         const ShortNameOrder::Entry& shortName) {
  if (shortName.Tilde == ShortNameOrder::NoNumber) {
    return CompareBytes(longName, shortName.Name,
                        std::max(longName.size(), shortName.Name.size()) + 1);
  }
  long count = std::max(static_cast<long>(shortName.Tilde),
                        longStem - static_cast<long>(shortName.NumberLength));
  return CompareBytes(longName, shortName.Name, static_cast<size_t>(count));
}

// The long name's stem as the comparison takes it: at most 8 bytes.
long LongStemOf(std::string_view longName) {
  size_t stemEnd = std::min<size_t>(longName.find('.'), longName.size());
  return static_cast<long>(std::min<size_t>(stemEnd, 8));
}

}  // namespace

// Past the run of aliases from position at on (which compares equal)
// that compare equal with longName.  The aliases "P~N" of one stem P
// stand together; when the first of them compares equal over the
// length of P, so does every one whose "~N" is long enough that the
// comparison stops within P, so a folder of one stem costs a few steps,
// not one for each alias.
size_t FolderDosNames::EndOfEqualRun(std::string_view longName,
                                     size_t at) const {
  long longStem = LongStemOf(longName);
  while (at < Order.Size()) {
    ShortNameOrder::Entry entry = Order.At(at);
    if (CompareWithShortName(longName, longStem, entry) != 0) break;
    std::string_view name = entry.Name;
    size_t tilde = entry.Tilde;
    char block[16];
    name.copy(block, tilde);
    block[tilde] = '\x7F';  // the byte after "~"
    size_t blockEnd = Order.LowerBound(std::string_view(block, tilde + 1));
    // Every "~N" is 2 bytes or more.
    auto stemLeft = longStem - static_cast<long>(tilde);
    bool wholeBlock =
        stemLeft <= 2 || !Order.HasNumberShorterIn(
                             at, blockEnd, static_cast<unsigned>(stemLeft));
    at = wholeBlock ? blockEnd : at + 1;
  }
  return at;
}

std::string FolderDosNames::Next(std::string_view hostName) {
  if (Rules == DosNameRules::EightThree) return DosNameOfHostEntry(hostName);
  return NextDosBox(hostName);
}

std::string FolderDosNames::NextDosBox(std::string_view hostName) {
  // The common folder, DOS-made names in upper case, costs a copy of
  // each name and nothing more.
  if (!Searching && !hostName.empty() && hostName.back() != '.' &&
      IsShortName(hostName) && !HasLowerCase(hostName)) {
    std::array<char, PlainWidth> kept{};
    hostName.copy(kept.data(), PlainWidth);
    Plain.push_back(kept);
    return std::string(hostName);
  }
  if (!Searching) {
    for (const auto& kept : Plain) {
      std::string_view name(kept.data(), kept.size());
      Taken.emplace(name.substr(0, name.find('\0')));
    }
    Plain = {};
    Searching = true;
  }

  // Upper case changes no blank and no dot, so the host name tells
  // whether the upper-case one is an 8.3 name.
  if (IsShortName(hostName)) {
    std::string upper = UpperCase(hostName);
    if (!Taken.contains(upper) && !Order.Contains(upper)) {
      std::string name(WithoutTrailingDots(upper));
      Taken.insert(name);
      return name;
    }
  }

  // Upper case, blanks left out; then leading dots, but only from a name
  // of more than 4 bytes (".hidden.dwg" is HIDDEN~1.DWG, ".a.b" is ~1.B).
  // Made in a buffer kept from name to name: a folder of long names
  // makes no allocation for each.
  UpperCaseWithoutBlanks(hostName, LongName);
  if (LongName.size() > 4) {
    size_t start = LongName.find_first_not_of('.');
    LongName.erase(0, start == std::string::npos ? LongName.size() : start);
  }
  std::string_view longName = LongName;
  std::string_view withoutBlanks = longName;
  size_t lastDot = withoutBlanks.rfind('.');
  std::string_view stem = withoutBlanks.substr(0, withoutBlanks.find('.'));
  std::string_view extension = lastDot == std::string_view::npos
                                   ? std::string_view()
                                   : withoutBlanks.substr(lastDot + 1, 3);

  // The last of the run of names that compare equal from the first one
  // the search meets gives the number.
  uint32_t found = 0;
  long longStem = LongStemOf(longName);
  size_t met = Order.HalvingSearch([&](const ShortNameOrder::Entry& entry) {
    return CompareWithShortName(longName, longStem, entry);
  });
  if (met < Order.Size())
    found = Order.At(EndOfEqualRun(longName, met) - 1).Number;
  uint32_t number = found + 1;
  char digits[16];
  digits[0] = '~';
  char* end = std::to_chars(digits + 1, digits + sizeof digits, number).ptr;
  std::string_view suffix(digits, static_cast<size_t>(end - digits));
  std::string alias(stem.substr(0, 8 - std::min<size_t>(suffix.size(), 8)));
  alias += suffix;
  if (!extension.empty()) {
    alias += '.';
    alias += extension;
  }
  Order.Insert(alias, number);
  return alias;
}

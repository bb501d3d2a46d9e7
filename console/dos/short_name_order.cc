#include "console/dos/short_name_order.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A name of at most 12 bytes as two numbers that order as its bytes do:
// the bytes after its end are 0, below every byte a name holds, so a
// shorter name orders before the longer ones it begins.
struct NameKey {
  uint64_t High;
  uint32_t Low;
  auto operator<=>(const NameKey&) const = default;
};

// Twelve bytes, those after the name's end 0, as a key.
inline NameKey KeyOfPadded(const char* padded) {
  uint64_t high;
  uint32_t low;
  std::memcpy(&high, padded, sizeof high);
  std::memcpy(&low, padded + sizeof high, sizeof low);
  if constexpr (std::endian::native == std::endian::little) {
    high = __builtin_bswap64(high);
    low = __builtin_bswap32(low);
  }
  return {high, low};
}

NameKey KeyOf(std::string_view name) {
  char padded[12] = {};
  std::memcpy(padded, name.data(), std::min(name.size(), sizeof padded));
  return KeyOfPadded(padded);
}

}  // namespace

size_t ShortNameOrder::BlockOf(size_t position, size_t from, size_t to) const {
  // The last block of the range starting at or before position.
  auto first = Starts.begin() + static_cast<long>(from);
  auto last = Starts.begin() + static_cast<long>(to);
  return static_cast<size_t>(std::upper_bound(first + 1, last, position) -
                             Starts.begin() - 1);
}

size_t ShortNameOrder::LowerBound(std::string_view name) const {
  // No name kept is longer than 12 bytes: a longer one lies after every
  // name it does not begin with, and the keys cannot tell that apart.
  if (name.size() > sizeof(Name::Bytes)) {
    auto block =
        std::partition_point(Blocks.begin(), Blocks.end(), [&](const Block& b) {
          const Name& last = b.Names.back();
          return std::string_view(last.Bytes, last.Length) < name;
        });
    if (block == Blocks.end()) return Size();
    auto within = std::partition_point(
        block->Names.begin(), block->Names.end(), [&](const Name& n) {
          return std::string_view(n.Bytes, n.Length) < name;
        });
    auto index = static_cast<size_t>(block - Blocks.begin());
    return Starts[index] + static_cast<size_t>(within - block->Names.begin());
  }
  NameKey sought = KeyOf(name);
  // The first block whose last name is not below name.
  auto block =
      std::partition_point(Blocks.begin(), Blocks.end(), [&](const Block& b) {
        const Name& last = b.Names.back();
        return KeyOfPadded(last.Bytes) < sought;
      });
  if (block == Blocks.end()) return Size();
  auto within = std::partition_point(
      block->Names.begin(), block->Names.end(),
      [&](const Name& n) { return KeyOfPadded(n.Bytes) < sought; });
  auto index = static_cast<size_t>(block - Blocks.begin());
  return Starts[index] + static_cast<size_t>(within - block->Names.begin());
}

bool ShortNameOrder::HasNumberShorterIn(size_t from, size_t to,
                                        unsigned length) const {
  if (from >= to) return false;
  size_t first = BlockOf(from, 0, Blocks.size());
  size_t last = BlockOf(to - 1, first, Blocks.size());
  // The blocks at the ends in part, unless none of theirs is that short.
  for (size_t block : {first, last}) {
    const Block& b = Blocks[block];
    if (b.ShortestNumber >= length) continue;
    size_t begin = block == first ? from - Starts[block] : 0;
    size_t end = block == last ? to - Starts[block] : b.Names.size();
    for (size_t at = begin; at < end; ++at)
      if (b.NumberLengths[at] < length) return true;
  }
  return first + 1 < last && ShortestOfBlocks(first + 1, last) < length;
}

unsigned ShortNameOrder::ShortestOfBlocks(size_t from, size_t to) const {
  unsigned shortest = 255;
  for (size_t low = from + TreeLeaves, high = to + TreeLeaves; low < high;
       low /= 2, high /= 2) {
    if (low % 2 == 1)
      shortest = std::min<unsigned>(shortest, ShortestTree[low++]);
    if (high % 2 == 1)
      shortest = std::min<unsigned>(shortest, ShortestTree[--high]);
  }
  return shortest;
}

void ShortNameOrder::SetShortest(size_t block) {
  size_t node = TreeLeaves + block;
  ShortestTree[node] = Blocks[block].ShortestNumber;
  for (node /= 2; node >= 1; node /= 2)
    ShortestTree[node] =
        std::min(ShortestTree[2 * node], ShortestTree[2 * node + 1]);
}

void ShortNameOrder::RebuildShortestTree() {
  TreeLeaves = 1;
  while (TreeLeaves < Blocks.size()) TreeLeaves *= 2;
  ShortestTree.assign(2 * TreeLeaves, 255);
  for (size_t block = 0; block < Blocks.size(); ++block)
    ShortestTree[TreeLeaves + block] = Blocks[block].ShortestNumber;
  for (size_t node = TreeLeaves - 1; node >= 1; --node)
    ShortestTree[node] =
        std::min(ShortestTree[2 * node], ShortestTree[2 * node + 1]);
}

void ShortNameOrder::SplitBlock(size_t block) {
  Block& full = Blocks[block];
  size_t half = full.Names.size() / 2;
  Block rest;
  rest.Names.assign(full.Names.begin() + static_cast<long>(half),
                    full.Names.end());
  rest.Numbers.assign(full.Numbers.begin() + static_cast<long>(half),
                      full.Numbers.end());
  rest.NumberLengths.assign(
      full.NumberLengths.begin() + static_cast<long>(half),
      full.NumberLengths.end());
  full.Names.resize(half);
  full.Numbers.resize(half);
  full.NumberLengths.resize(half);
  for (Block* b : {&full, &rest})
    b->ShortestNumber =
        *std::min_element(b->NumberLengths.begin(), b->NumberLengths.end());
  uint32_t restStart = Starts[block] + static_cast<uint32_t>(half);
  Blocks.insert(Blocks.begin() + static_cast<long>(block) + 1, std::move(rest));
  Starts.insert(Starts.begin() + static_cast<long>(block) + 1, restStart);
  RebuildShortestTree();
}

void ShortNameOrder::Insert(std::string_view name, uint32_t number) {
  Name kept{};
  kept.Length =
      static_cast<uint8_t>(std::min<size_t>(name.size(), sizeof kept.Bytes));
  std::memcpy(kept.Bytes, name.data(), kept.Length);
  std::string_view bytes(kept.Bytes, kept.Length);
  size_t tilde = bytes.find('~');
  size_t numberEnd = bytes.find('.', tilde);
  if (numberEnd == std::string_view::npos) numberEnd = bytes.size();
  auto numberLength = static_cast<uint8_t>(
      tilde == std::string_view::npos ? NoNumber : numberEnd - tilde);
  kept.Tilde =
      static_cast<uint8_t>(tilde == std::string_view::npos ? NoNumber : tilde);
  if (Blocks.empty()) {
    Blocks.emplace_back();
    Starts.push_back(0);
    RebuildShortestTree();
  }
  // After any equal names: into the first block whose last name is above
  // name, or the last block.
  NameKey key = KeyOfPadded(kept.Bytes);
  auto found = std::partition_point(Blocks.begin(), Blocks.end() - 1,
                                    [&](const Block& b) {
                                      const Name& last = b.Names.back();
                                      return KeyOfPadded(last.Bytes) <= key;
                                    });
  size_t block = static_cast<size_t>(found - Blocks.begin());
  Block& b = Blocks[block];
  auto at = std::partition_point(
                b.Names.begin(), b.Names.end(),
                [&](const Name& n) { return KeyOfPadded(n.Bytes) <= key; }) -
            b.Names.begin();
  b.Names.insert(b.Names.begin() + at, kept);
  b.Numbers.insert(b.Numbers.begin() + at, number);
  b.NumberLengths.insert(b.NumberLengths.begin() + at, numberLength);
  for (size_t later = block + 1; later < Starts.size(); ++later)
    ++Starts[later];
  // The tree of minima changes only with the block's least.
  if (numberLength < b.ShortestNumber) {
    b.ShortestNumber = numberLength;
    SetShortest(block);
  }
  if (b.Names.size() > MaxBlock) SplitBlock(block);
}

// The aliases of one folder kept in byte order, with the number each was
// given, reachable both by name and by position: the alias rules
// (dos_aliases.h) search the sorted names by halving positions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class ShortNameOrder {
 public:
  struct Entry {
    std::string_view Name;
    uint32_t Number;  // the N of a "~N" alias, 0 for a name kept as it is
    // Where the name's "~" stands and how long its "~N" is, NoNumber for
    // a name without one: kept so that a comparison need not seek them.
    uint8_t Tilde;
    uint8_t NumberLength;
  };
  static constexpr uint8_t NoNumber = 255;

  size_t Size() const { return Starts.back(); }
  // The entry at position (0 .. Size() - 1) in byte order of the names.
  Entry At(size_t position) const {
    return AtIn(BlockOf(position, 0, Blocks.size()), position);
  }
  bool Contains(std::string_view name) const {
    size_t at = LowerBound(name);
    return at < Size() && At(at).Name == name;
  }
  // The position of the first name not below name.
  size_t LowerBound(std::string_view name) const;
  // Whether a name at positions from .. to - 1 has a "~N" shorter than
  // length bytes.
  bool HasNumberShorterIn(size_t from, size_t to, unsigned length) const;
  // Adds name (at most 12 bytes, holding "~N") after any equal names.
  void Insert(std::string_view name, uint32_t number);

  // The halving search over positions 0 .. Size() - 1: compare(entry)
  // says whether the name sought lies after (> 0), before (< 0) or at
  // (0) the entry; the position of the first entry met at which it
  // returns 0, or Size() when none is.  Once the range left lies in one
  // block each probe is an index; until then the block is sought among
  // the blocks of the range left only.
  template <typename Compare>
  size_t HalvingSearch(Compare compare) const;

 private:
  // The names in blocks of at most MaxBlock, each block in byte order
  // and contiguous, so that inserting moves one block's names and a
  // probe by position reads one array.
  static constexpr size_t MaxBlock = 512;
  struct Name {
    char Bytes[12];  // those after Length are 0
    uint8_t Length;
    uint8_t Tilde;  // NoNumber without one
  };
  struct Block {
    std::vector<Name> Names;
    std::vector<uint32_t> Numbers;
    std::vector<uint8_t> NumberLengths;  // of "~N" in the name; 255 none
    uint8_t ShortestNumber = 255;        // the least of NumberLengths
  };

  // The block holding position, sought among blocks from .. to - 1.
  size_t BlockOf(size_t position, size_t from, size_t to) const;
  Entry AtIn(size_t block, size_t position) const {
    const Block& b = Blocks[block];
    size_t at = position - Starts[block];
    const Name& name = b.Names[at];
    return {{name.Bytes, name.Length},
            b.Numbers[at],
            name.Tilde,
            b.NumberLengths[at]};
  }
  void SplitBlock(size_t block);
  // The least ShortestNumber of blocks from .. to - 1, from ShortestTree.
  unsigned ShortestOfBlocks(size_t from, size_t to) const;
  void SetShortest(size_t block);
  void RebuildShortestTree();

  std::vector<Block> Blocks;
  // Starts[i]: the position of block i's first name; the last is Size().
  std::vector<uint32_t> Starts{0};
  // The blocks' ShortestNumber as a tree of minima: leaves from
  // TreeLeaves on, each node the least of its two children.
  std::vector<uint8_t> ShortestTree;
  size_t TreeLeaves = 0;
};

template <typename Compare>
size_t ShortNameOrder::HalvingSearch(Compare compare) const {
  long low = 0;
  long high = static_cast<long>(Size()) - 1;
  size_t firstBlock = 0;
  size_t lastBlock = Blocks.empty() ? 0 : Blocks.size() - 1;
  while (low <= high) {
    long middle = (low + high) / 2;
    auto position = static_cast<size_t>(middle);
    size_t block = firstBlock == lastBlock
                       ? firstBlock
                       : BlockOf(position, firstBlock, lastBlock + 1);
    int order = compare(AtIn(block, position));
    if (order == 0) return position;
    if (order > 0) {
      low = middle + 1;
      firstBlock = position + 1 < Starts[block + 1] ? block : block + 1;
    } else {
      high = middle - 1;
      lastBlock = position > Starts[block] ? block : block - 1;
    }
  }
  return Size();
}

// The short names of one folder kept in byte order, with the alias number
// each was given, reachable both by name and by position: the alias
// rules (dos_aliases.h) search the sorted names by halving positions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class ShortNameOrder {
 public:
  struct Entry {
    std::string_view Name;
    uint32_t Number;  // the N of a "~N" alias, 0 for a name kept as it is
  };

  size_t Size() const { return Root < 0 ? 0 : Nodes[Root].Count; }
  // The entry at position (0 .. Size() - 1) in byte order of the names.
  Entry At(size_t position) const;
  bool Contains(std::string_view name) const {
    size_t at = LowerBound(name);
    return at < Size() && At(at).Name == name;
  }
  // The position of the first name not below name.
  size_t LowerBound(std::string_view name) const;
  // The least length of the "~N" of the names at positions from .. to - 1
  // (255 for none).
  unsigned ShortestNumberIn(size_t from, size_t to) const;
  // Adds name (at most 12 bytes, holding "~N") after any equal names.
  void Insert(std::string_view name, uint32_t number);

 private:
  // A treap: a search tree on the names, a heap on Priority, with the
  // size of each subtree for access by position.
  struct Node {
    char Name[12];
    uint8_t Length;
    uint8_t NumberLength;    // of "~N" in the name
    uint8_t ShortestNumber;  // the least NumberLength in the subtree
    uint32_t Number;
    uint32_t Priority;
    uint32_t Count;
    int32_t Left;
    int32_t Right;
  };
  std::string_view NameOf(int32_t node) const {
    return {Nodes[node].Name, Nodes[node].Length};
  }
  uint32_t CountOf(int32_t node) const {
    return node < 0 ? 0 : Nodes[node].Count;
  }
  void Update(int32_t node);
  unsigned ShortestBelow(int32_t tree, size_t from, size_t to) const;
  // Splits tree into the names <= name (or < name) and the rest.
  void Split(int32_t tree, std::string_view name, bool keepEqualLeft,
             int32_t* left, int32_t* right);
  int32_t Merge(int32_t left, int32_t right);

  std::vector<Node> Nodes;
  int32_t Root = -1;
  uint32_t Seed = 0x9E3779B9u;
};

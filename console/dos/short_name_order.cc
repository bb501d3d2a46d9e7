#include "console/dos/short_name_order.h"

#include <algorithm>
#include <cstring>

ShortNameOrder::Entry ShortNameOrder::At(size_t position) const {
  int32_t node = Root;
  while (node >= 0) {
    size_t before = CountOf(Nodes[node].Left);
    if (position < before) {
      node = Nodes[node].Left;
    } else if (position == before) {
      return {NameOf(node), Nodes[node].Number};
    } else {
      position -= before + 1;
      node = Nodes[node].Right;
    }
  }
  return {};
}

bool ShortNameOrder::Contains(std::string_view name) const {
  int32_t node = Root;
  while (node >= 0) {
    int order = name.compare(NameOf(node));
    if (order == 0) return true;
    node = order < 0 ? Nodes[node].Left : Nodes[node].Right;
  }
  return false;
}

void ShortNameOrder::Split(int32_t tree, std::string_view name,
                           bool keepEqualLeft, int32_t* left, int32_t* right) {
  if (tree < 0) {
    *left = *right = -1;
    return;
  }
  int order = NameOf(tree).compare(name);
  if (order < 0 || (order == 0 && keepEqualLeft)) {
    int32_t rest;
    Split(Nodes[tree].Right, name, keepEqualLeft, &rest, right);
    Nodes[tree].Right = rest;
    *left = tree;
  } else {
    int32_t rest;
    Split(Nodes[tree].Left, name, keepEqualLeft, left, &rest);
    Nodes[tree].Left = rest;
    *right = tree;
  }
  Nodes[tree].Count =
      1 + CountOf(Nodes[tree].Left) + CountOf(Nodes[tree].Right);
}

int32_t ShortNameOrder::Merge(int32_t left, int32_t right) {
  if (left < 0) return right;
  if (right < 0) return left;
  if (Nodes[left].Priority > Nodes[right].Priority) {
    Nodes[left].Right = Merge(Nodes[left].Right, right);
    Nodes[left].Count = 1 + CountOf(Nodes[left].Left) + CountOf(Nodes[left].Right);
    return left;
  }
  Nodes[right].Left = Merge(left, Nodes[right].Left);
  Nodes[right].Count = 1 + CountOf(Nodes[right].Left) + CountOf(Nodes[right].Right);
  return right;
}

void ShortNameOrder::Insert(std::string_view name, uint32_t number) {
  Node node{};
  node.Length = static_cast<uint8_t>(std::min<size_t>(name.size(), sizeof node.Name));
  std::memcpy(node.Name, name.data(), node.Length);
  node.Number = number;
  // xorshift: a fixed sequence, so that runs are alike.
  Seed ^= Seed << 13;
  Seed ^= Seed >> 17;
  Seed ^= Seed << 5;
  node.Priority = Seed;
  node.Count = 1;
  node.Left = node.Right = -1;
  Nodes.push_back(node);
  auto added = static_cast<int32_t>(Nodes.size() - 1);
  int32_t left;
  int32_t right;
  Split(Root, NameOf(added), true, &left, &right);
  Root = Merge(Merge(left, added), right);
}

/*
 * Keeps the names in a treap whose nodes lie in one vector and refer to each other by index, with
 * -1 for no child. Insert appends a node, splits the tree at its name and merges the pieces around
 * it. Lookups walk down from Root and turn subtree counts into positions. Split and Merge call
 * Update on each node whose child they change, since positions and shortest lengths rest on those
 * stored values.
 */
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
      // The name is a view into Nodes and holds only until the next Insert, which may move the
      // vector.
      return {NameOf(node), Nodes[node].Number};
    } else {
      // Skips the left subtree and this node: with 3 names before it, position 5 becomes 1 in the
      // right subtree.
      position -= before + 1;
      node = Nodes[node].Right;
    }
  }
  // A position at or past Size() ends here, with an empty name and number 0.
  return {};
}

size_t ShortNameOrder::LowerBound(std::string_view name) const {
  size_t position = 0;
  int32_t node = Root;
  while (node >= 0) {
    if (NameOf(node).compare(name) < 0) {
      // This node and its left subtree are all below name. Equal names take the other branch, so
      // the first of several is found.
      position += CountOf(Nodes[node].Left) + 1;
      node = Nodes[node].Right;
    } else {
      node = Nodes[node].Left;
    }
  }
  return position;
}

unsigned ShortNameOrder::ShortestBelow(int32_t tree, size_t from,
                                       size_t to) const {
  unsigned shortest = 255;
  if (tree < 0 || from >= to) return shortest;
  const Node& node = Nodes[tree];
  // A subtree wholly inside the range is answered from its stored least, so only the edges of the
  // range are walked down.
  if (from == 0 && to >= node.Count) return node.ShortestNumber;
  size_t before = CountOf(node.Left);
  shortest =
      std::min(shortest, ShortestBelow(node.Left, from, std::min(to, before)));
  if (from <= before && before < to)
    shortest = std::min<unsigned>(shortest, node.NumberLength);
  if (to > before + 1) {
    // Positions are renumbered for the right subtree: with 3 names on the left, the range 2 to 7
    // becomes 0 to 3.
    size_t start = from > before + 1 ? from - before - 1 : 0;
    shortest =
        std::min(shortest, ShortestBelow(node.Right, start, to - before - 1));
  }
  return shortest;
}

unsigned ShortNameOrder::ShortestNumberIn(size_t from, size_t to) const {
  return ShortestBelow(Root, from, to);
}

// Both children must be up to date already, so changes are carried from the bottom up.
void ShortNameOrder::Update(int32_t node) {
  Node& n = Nodes[node];
  n.Count = 1 + CountOf(n.Left) + CountOf(n.Right);
  n.ShortestNumber = n.NumberLength;
  if (n.Left >= 0)
    n.ShortestNumber = std::min(n.ShortestNumber, Nodes[n.Left].ShortestNumber);
  if (n.Right >= 0)
    n.ShortestNumber =
        std::min(n.ShortestNumber, Nodes[n.Right].ShortestNumber);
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
    // The node and its left subtree belong to the left part; only its right subtree can hold names
    // of both, and the lower piece returns as its right child.
    Split(Nodes[tree].Right, name, keepEqualLeft, &rest, right);
    Nodes[tree].Right = rest;
    *left = tree;
  } else {
    int32_t rest;
    Split(Nodes[tree].Left, name, keepEqualLeft, left, &rest);
    Nodes[tree].Left = rest;
    *right = tree;
  }
  Update(tree);
}

// No name in left may come after one in right, because only priorities are compared here.
int32_t ShortNameOrder::Merge(int32_t left, int32_t right) {
  if (left < 0) return right;
  if (right < 0) return left;
  if (Nodes[left].Priority > Nodes[right].Priority) {
    Nodes[left].Right = Merge(Nodes[left].Right, right);
    Update(left);
    return left;
  }
  Nodes[right].Left = Merge(left, Nodes[right].Left);
  Update(right);
  return right;
}

void ShortNameOrder::Insert(std::string_view name, uint32_t number) {
  Node node{};
  node.Length =
      static_cast<uint8_t>(std::min<size_t>(name.size(), sizeof node.Name));
  std::memcpy(node.Name, name.data(), node.Length);
  node.Number = number;
  std::string_view kept(node.Name, node.Length);
  size_t tilde = kept.find('~');
  // In "PLAN~12.DWG" the tilde is at 4 and the dot at 7, so the length is 3. A name without a
  // tilde gets 255.
  size_t numberEnd = kept.find('.', tilde);
  if (numberEnd == std::string_view::npos) numberEnd = kept.size();
  node.NumberLength = static_cast<uint8_t>(
      tilde == std::string_view::npos ? 255 : numberEnd - tilde);
  node.ShortestNumber = node.NumberLength;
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

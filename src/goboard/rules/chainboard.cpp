#include "goboard/rules/chainboard.h"

#include <utility>

namespace {

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// One fixed random key for a black and one for a white stone on each point;
// the keys of an empty point and of the border are zero, so that a key is
// looked up without asking what is on the point.
constexpr auto MakeKeys() {
  std::array<std::array<std::uint64_t, TChainBoard::Points>, 4> keys{};
  std::uint64_t state = 19;
  for (int colour : {TChainBoard::Black, TChainBoard::White})
    for (std::uint64_t& key : keys[colour]) key = SplitMix(state);
  return keys;
}

constexpr auto kKeys = MakeKeys();

constexpr std::uint64_t Key(int point, std::uint8_t colour) { return kKeys[colour][point]; }

}  // namespace

TChainBoard::TChainBoard(int size) : size_(size) { Clear(); }

void TChainBoard::Set(int point, std::uint8_t colour) {
  hash_ ^= Key(point, colour_[point]) ^ Key(point, colour);
  colour_[point] = colour;
}

void TChainBoard::Clear() {
  colour_.fill(Border);
  for (int row = 0; row < size_; ++row)
    for (int column = 0; column < size_; ++column) colour_[PointOf(column, row)] = Empty;
  head_.fill(0);
  next_.fill(0);
  stones_.fill(0);
  liberties_.fill(0);
  hash_ = 0;
}

// One look at the neighbours counts the new stone's liberties, takes one
// from each chain beside it, notes the neighbours of its colour and whether
// a chain of the other colour is left without liberty; joining and removing
// follow from that. What lies on a neighbour is hard to foresee, so the
// look does not branch on it: an empty or border neighbour takes nothing
// from the new stone's own count, which is still zero then. The stone goes
// into the ring of the first chain of its colour beside it, or into a ring
// of its own, again without a branch; only further chains are merged.
int TChainBoard::Place(int point, std::uint8_t colour) {
  const auto p = static_cast<std::int16_t>(point);
  const std::uint8_t other = colour == Black ? White : Black;
  colour_[point] = colour;
  hash_ ^= Key(point, colour);
  head_[point] = p;
  next_[point] = p;
  stones_[point] = 0;
  liberties_[point] = 0;
  int liberties = 0, joined = 0;
  std::array<int, 4> ownNeighbours;
  bool takes = false;
  for (int d : Neighbours) {
    const int q = point + d;
    const std::uint8_t c = colour_[q];
    const bool stone = c == Black || c == White;
    const int head = head_[q];
    const int h = stone ? head : point;
    liberties_[h] = static_cast<std::int16_t>(liberties_[h] - stone);
    liberties += c == Empty;
    ownNeighbours[joined] = q;
    joined += c == colour;
    takes |= c == other && liberties_[h] == 0;
  }
  const int nextTo = ownNeighbours[0];  // the first neighbour always wrote it
  const int first = head_[joined > 0 ? nextTo : point];
  head_[point] = static_cast<std::int16_t>(first);
  next_[point] = next_[first];
  next_[first] = p;
  ++stones_[first];
  liberties_[first] = static_cast<std::int16_t>(liberties_[first] + liberties);
  for (int k = 1; k < joined; ++k)
    if (head_[ownNeighbours[k]] != head_[point]) Merge(head_[point], head_[ownNeighbours[k]]);
  int found = 0;
  if (takes)
    for (int d : Neighbours) {
      const int q = point + d;
      if (colour_[q] == other && liberties_[head_[q]] == 0) found = Remove(head_[q], found);
    }
  return found;
}

void TChainBoard::Merge(int a, int b) {
  if (stones_[a] < stones_[b]) std::swap(a, b);
  int s = b;
  do {
    head_[s] = static_cast<std::int16_t>(a);
    s = next_[s];
  } while (s != b);
  std::swap(next_[a], next_[b]);
  stones_[a] = static_cast<std::int16_t>(stones_[a] + stones_[b]);
  liberties_[a] = static_cast<std::int16_t>(liberties_[a] + liberties_[b]);
}

// Empties the chain, then gives each neighbouring chain its liberties back.
int TChainBoard::Remove(int head, int found) {
  const int first = found;
  int s = head;
  do {
    hash_ ^= Key(s, colour_[s]);
    colour_[s] = Empty;
    captured_[found++] = static_cast<std::int16_t>(s);
    s = next_[s];
  } while (s != head);
  for (int i = first; i < found; ++i)
    for (int d : Neighbours) {
      const int q = captured_[i] + d;
      if (colour_[q] == Black || colour_[q] == White) ++liberties_[head_[q]];
    }
  return found;
}

// A neighbour chain shares with the point as many pseudo-liberties as it
// has stones next to the point: more than that, and it keeps a liberty
// once the point is taken.
bool TChainBoard::IsSurroundedSuicide(int point, std::uint8_t colour, bool& joins) const {
  std::array<int, 4> heads{};
  std::array<int, 4> shared{};
  int chains = 0;
  for (int d : Neighbours) {
    const int q = point + d;
    if (colour_[q] == Border) continue;
    joins = joins || colour_[q] == colour;
    int k = 0;
    while (k < chains && heads[k] != head_[q]) ++k;
    if (k == chains) heads[chains++] = head_[q];
    ++shared[k];
  }
  for (int k = 0; k < chains; ++k) {
    const bool own = colour_[heads[k]] == colour;
    const bool moreLiberties = liberties_[heads[k]] > shared[k];
    // A chain of the colour with another liberty lends it; one of the
    // other colour without one is captured.
    if (own == moreLiberties) return false;
  }
  return true;
}

void TChainBoard::TakeBack(int point, int captured) {
  const std::uint8_t colour = colour_[point];
  const std::uint8_t other = colour == Black ? White : Black;
  for (int i = 0; i < captured; ++i) Set(captured_[i], other);
  Set(point, Empty);
  // The move changed the chains next to it, the captured ones and those
  // next to the captured stones.
  std::array<bool, Points> seen{};
  auto remake = [&](int q) {
    if ((colour_[q] == Black || colour_[q] == White) && !seen[q]) RebuildChain(q, seen);
  };
  for (int d : Neighbours) remake(point + d);
  for (int i = 0; i < captured; ++i) {
    remake(captured_[i]);
    for (int d : Neighbours) remake(captured_[i] + d);
  }
}

void TChainBoard::RebuildChain(int start, std::array<bool, Points>& seen) {
  std::array<std::int16_t, MaxSize * MaxSize> stack;
  const std::uint8_t colour = colour_[start];
  int top = 0, last = start;
  stack[top++] = static_cast<std::int16_t>(start);
  seen[start] = true;
  head_[start] = static_cast<std::int16_t>(start);
  stones_[start] = 0;
  liberties_[start] = 0;
  while (top > 0) {
    const int s = stack[--top];
    head_[s] = static_cast<std::int16_t>(start);
    next_[last] = static_cast<std::int16_t>(s);
    last = s;
    ++stones_[start];
    for (int d : Neighbours) {
      const int q = s + d;
      if (colour_[q] == Empty) ++liberties_[start];
      else if (colour_[q] == colour && !seen[q]) {
        seen[q] = true;
        stack[top++] = static_cast<std::int16_t>(q);
      }
    }
  }
  next_[last] = static_cast<std::int16_t>(start);
}

void TChainBoard::Rebuild() {
  std::array<bool, Points> seen{};
  for (int row = 0; row < size_; ++row)
    for (int column = 0; column < size_; ++column) {
      const int start = PointOf(column, row);
      if (colour_[start] != Empty && !seen[start]) RebuildChain(start, seen);
    }
}

#pragma once
// The stones of a position kept as chains: each chain is a ring of its
// stones with a count of pseudo-liberties (pairs of a stone and an empty
// neighbour), which is zero exactly when the chain has no liberty. A move
// touches only the chains next to it, and nothing is allocated. A Zobrist
// hash of the stones follows every change, so that equal positions can be
// found without comparing whole boards.
#include <array>
#include <cstdint>

#include "goboard/rules/stonecolour.h"

class TChainBoard {
public:
  static constexpr int MaxSize = 21;
  static constexpr int Width = MaxSize + 2;  // a border line on every side
  static constexpr int Points = Width * Width;
  enum : std::uint8_t { Empty = stonecolour::None, Black = stonecolour::Black, White = stonecolour::White, Border = 3 };

  explicit TChainBoard(int size);

  int Size() const { return size_; }
  // The point of a 0-based column and row.
  static int PointOf(int column, int row) { return (row + 1) * Width + column + 1; }
  std::uint8_t At(int point) const { return colour_[point]; }
  // Every point of the bordered grid, for exact comparisons of positions.
  const std::array<std::uint8_t, Points>& Colours() const { return colour_; }
  // Equal positions have equal hashes; different ones almost never do.
  std::uint64_t Hash() const { return hash_; }
  bool HasLiberty(int point) const { return liberties_[head_[point]] > 0; }
  int ChainSize(int point) const { return stones_[head_[point]]; }

  void Clear();
  // Puts a stone on an empty point and removes the other colour's chains
  // left without a liberty, in the order of the neighbours (column - 1,
  // column + 1, row - 1, row + 1). Gives the number of stones removed;
  // their points are in Captured().
  int Place(int point, std::uint8_t colour);
  const std::int16_t* Captured() const { return captured_.data(); }
  // Whether a stone put on the empty point would be left without a liberty
  // and capture nothing, found without putting it there; for a suicide,
  // `joins` tells whether it would join a chain of its colour.
  bool IsSuicide(int point, std::uint8_t colour, bool& joins) const {
    joins = false;
    // Most points have an empty neighbour: no chains need looking at. The
    // four are counted together, with one branch that is easy to foresee.
    const int empty = (colour_[point - 1] == Empty) + (colour_[point + 1] == Empty) +
                      (colour_[point - Width] == Empty) + (colour_[point + Width] == Empty);
    return empty == 0 && IsSurroundedSuicide(point, colour, joins);
  }
  // Takes back the last Place, on `point`, that removed `captured` stones:
  // the stones are as before it, and only the chains it touched are made
  // again.
  void TakeBack(int point, int captured);

  // Sets a point without any rule; Rebuild() then makes the chains again.
  void Set(int point, std::uint8_t colour);
  void Rebuild();

  static constexpr std::array<int, 4> Neighbours = {-1, 1, -Width, Width};

private:
  // IsSuicide of a point without an empty neighbour.
  bool IsSurroundedSuicide(int point, std::uint8_t colour, bool& joins) const;
  void Merge(int a, int b);
  int Remove(int head, int found);
  // Makes the chain holding the stone on `start` again, marking its stones
  // in `seen`.
  void RebuildChain(int start, std::array<bool, Points>& seen);

  int size_;
  std::uint64_t hash_ = 0;
  std::array<std::uint8_t, Points> colour_;
  std::array<std::int16_t, Points> head_;       // first stone of the chain
  std::array<std::int16_t, Points> next_;       // next stone in the ring
  std::array<std::int16_t, Points> stones_;     // at a head: chain size
  std::array<std::int16_t, Points> liberties_;  // at a head: pseudo-liberties
  std::array<std::int16_t, MaxSize * MaxSize> captured_;
};

#pragma once
// The positions along one line of play, one after each move, for the
// whole-board repetition question of the rules engine ("6"): which earlier
// position equals the one on the engine now. Entry i is the position after
// move i of the line. Each entry keeps its hash, so a question costs the
// same however long the line is, and whole boards are compared only when
// the hashes agree.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "goboard/rules/realboard.h"

class TPositionHistory {
public:
  int Count() const { return static_cast<int>(hashes_.size()); }
  void Clear();
  // Appends the engine's position as entry Count() + 1.
  void Push(const TRealBoard& board);
  // Drops the last entry.
  void Pop();
  // Replaces the last entry by the engine's position (stones set on the
  // last move afterwards).
  void ReplaceLast(const TRealBoard& board);

  // The number of the first entry equal to the engine's position; 0 when
  // none is.
  int Find(const TRealBoard& board) const;
  // The owner's answer to "6": "OK " and the entry's number, or an empty
  // text when the position is new.
  std::string Answer(const TRealBoard& board) const;

private:
  using TStones = std::array<std::uint8_t, TChainBoard::Points>;

  std::vector<std::uint64_t> hashes_;
  std::vector<TStones> stones_;
  // The entries of each hash, in the order they were pushed.
  std::unordered_map<std::uint64_t, std::vector<int>> byHash_;
};

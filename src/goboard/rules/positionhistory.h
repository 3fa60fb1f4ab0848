#pragma once
// The positions along one line of play, one after each move, for the
// whole-board repetition question of the rules engine ("6"): which earlier
// position equals the one on the engine now. Entry i is the position after
// move i of the line. Each entry keeps its hash in an open-addressed table,
// so a question costs the same however long the line is, and whole boards
// are compared only when the hashes agree.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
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
  // The stones of the last entry, as the engine's StoneBytes gave them.
  const std::array<std::uint8_t, TChainBoard::Points>& LastStones() const { return Stones(hashes_.size() - 1); }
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
  // Positions are kept in blocks that never move, and that stay for the
  // next line after Clear: a long line grows without copying, and a line
  // played again needs no memory.
  static constexpr std::size_t kBlock = 64;
  using TBlock = std::array<TStones, kBlock>;
  static constexpr std::int32_t kFree = -1;

  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & (slots_.size() - 1); }
  TStones& Stones(std::size_t entry) const { return (*blocks_[entry / kBlock])[entry % kBlock]; }
  void Place(std::int32_t entry);
  void Grow();

  std::vector<std::uint64_t> hashes_;
  std::vector<std::unique_ptr<TBlock>> blocks_;
  // Entry numbers (0-based) by hash, linear probing. Entries go in in
  // order and only the newest comes out, so along a probe run the older of
  // two entries with one hash always comes first, and emptying the newest
  // entry's slot breaks no other entry's run.
  std::vector<std::int32_t> slots_;
};

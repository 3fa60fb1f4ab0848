/*
 * Stores each entry's stones in fixed blocks and its hash in hashes_, and indexes the hashes in
 * slots_, a linear-probing table whose size is a power of two. Push places the newest entry, Pop
 * empties the newest entry's slot, and Find walks a hash's probe run from its home slot.
 */
#include "goboard/rules/positionhistory.h"

#include "base/sysutils.h"
#include "goboard/rules/rulemessages.h"

namespace {

// The table is kept at most half full.
constexpr std::size_t kFirstSlots = 64;

}  // namespace

void TPositionHistory::Clear() {
  hashes_.clear();
  // Keeps the table's size for the next line, or makes the first 64 slots; blocks_ stay untouched.
  slots_.assign(slots_.empty() ? kFirstSlots : slots_.size(), kFree);
}

void TPositionHistory::Place(std::int32_t entry) {
  std::size_t slot = Home(hashes_[static_cast<std::size_t>(entry)]);
  while (slots_[slot] != kFree) slot = (slot + 1) & (slots_.size() - 1);
  slots_[slot] = entry;
}

void TPositionHistory::Grow() {
  slots_.assign(slots_.empty() ? kFirstSlots : slots_.size() * 2, kFree);
  for (std::int32_t entry = 0; entry < Count(); ++entry) Place(entry);
}

void TPositionHistory::Push(const TRealBoard& board) {
  const std::size_t entry = hashes_.size();
  if (entry / kBlock >= blocks_.size()) blocks_.push_back(std::make_unique_for_overwrite<TBlock>());
  Stones(entry) = board.StoneBytes();
  hashes_.push_back(board.Hash());
  // A table more than half full grows first. The 33rd entry gives 66 > 64, so the table doubles to
  // 128, and Grow places all 33 entries, the new one included.
  if (hashes_.size() * 2 > slots_.size()) Grow();
  else Place(Count() - 1);
}

void TPositionHistory::Pop() {
  if (hashes_.empty()) return;
  const std::int32_t last = Count() - 1;
  std::size_t slot = Home(hashes_.back());
  while (slots_[slot] != last) slot = (slot + 1) & (slots_.size() - 1);
  slots_[slot] = kFree;
  hashes_.pop_back();
}

void TPositionHistory::ReplaceLast(const TRealBoard& board) {
  if (hashes_.empty()) return;
  Pop();
  Push(board);
}

int TPositionHistory::Find(const TRealBoard& board) const {
  if (slots_.empty()) return 0;
  const std::uint64_t hash = board.Hash();
  for (std::size_t slot = Home(hash); slots_[slot] != kFree; slot = (slot + 1) & (slots_.size() - 1)) {
    const auto entry = static_cast<std::size_t>(slots_[slot]);
    // Hashes are compared before the stones, and the 0-based entry becomes its 1-based number.
    if (hashes_[entry] == hash && Stones(entry) == board.StoneBytes()) return static_cast<int>(entry) + 1;
  }
  return 0;
}

std::string TPositionHistory::Answer(const TRealBoard& board) const {
  const int entry = Find(board);
  return entry == 0 ? std::string() : std::string(rulemessage::RepeatsPosition) + IntToStr(entry);
}

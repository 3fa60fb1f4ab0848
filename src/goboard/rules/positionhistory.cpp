#include "goboard/rules/positionhistory.h"

#include "base/sysutils.h"

void TPositionHistory::Clear() {
  hashes_.clear();
  stones_.clear();
  byHash_.clear();
}

void TPositionHistory::Push(const TRealBoard& board) {
  hashes_.push_back(board.Hash());
  stones_.push_back(board.StoneBytes());
  byHash_[board.Hash()].push_back(Count() - 1);
}

void TPositionHistory::Pop() {
  if (hashes_.empty()) return;
  const auto found = byHash_.find(hashes_.back());
  found->second.pop_back();
  if (found->second.empty()) byHash_.erase(found);
  hashes_.pop_back();
  stones_.pop_back();
}

void TPositionHistory::ReplaceLast(const TRealBoard& board) {
  if (hashes_.empty()) return;
  Pop();
  Push(board);
}

int TPositionHistory::Find(const TRealBoard& board) const {
  const auto found = byHash_.find(board.Hash());
  if (found == byHash_.end()) return 0;
  for (int entry : found->second)
    if (stones_[static_cast<std::size_t>(entry)] == board.StoneBytes()) return entry + 1;
  return 0;
}

std::string TPositionHistory::Answer(const TRealBoard& board) const {
  const int entry = Find(board);
  return entry == 0 ? std::string() : "OK " + IntToStr(entry);
}

/*
 * Maps each name to the number of its first addition, using an open-addressed table. Each slot
 * packs a hash tag above a one-based name number, and 0 marks an empty slot. The names themselves
 * sit end to end in one string.
 */
#include "base/nameindex.h"

#include <functional>

namespace {

std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

NameIndex::Slot NameIndex::TagOf(std::size_t hash) const {
  // The hash's top bits: its low bits already chose the slot.
  const Slot mixed = static_cast<Slot>(hash >> 32 ^ hash);
  return numberBits_ >= 32 ? 0 : mixed << numberBits_;
}

void NameIndex::Reserve(std::size_t count) {
  ends_.reserve(count);
  while (slots_.size() < 2 * count) Grow();
}

std::string_view NameIndex::Name(Slot slot) const {
  // Example: after "ab" and "cde", names_ is "abcde" and ends_ is {2, 5}; number 2 gives n 1,
  // start 2 and "cde".
  const std::size_t n = (slot & ((Slot{1} << numberBits_) - 1)) - 1;
  const std::size_t start = n == 0 ? 0 : ends_[n - 1];
  return std::string_view(names_).substr(start, ends_[n] - start);
}

std::size_t NameIndex::SlotOf(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const Slot tag = TagOf(hash);
  const Slot tagBits = ~((Slot{1} << numberBits_) - 1);
  // Linear probing that wraps on a power-of-two size. The table is kept at most half full, so an
  // empty slot ends every miss.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot == 0 || ((slot & tagBits) == tag && Name(slot) == name)) return i;
  }
}

void NameIndex::Add(std::string_view name) {
  // Every added name takes a number, a repeated one too: the table grows
  // with the numbers so that the largest always fits below the tag.
  if (2 * (ends_.size() + 1) > slots_.size()) Grow();
  names_.append(name);
  ends_.push_back(names_.size());
  const std::size_t hash = HashOf(name);
  Slot& slot = slots_[SlotOf(name, hash)];
  // A repeated name keeps its first number, so Find returns the index of its first addition, and a
  // miss reads slot 0 and gives -1.
  if (slot != 0) return;
  slot = TagOf(hash) | static_cast<Slot>(ends_.size());
}

int NameIndex::Find(std::string_view name) const {
  if (slots_.empty()) return -1;
  const Slot slot = slots_[SlotOf(name, HashOf(name))];
  return static_cast<int>(slot & ((Slot{1} << numberBits_) - 1)) - 1;
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  const unsigned oldBits = numberBits_;
  // numberBits_ stays the log2 of the size, and numbers stay at most half the size, so they fit
  // below the tag. Tags are recomputed because their shift changes.
  numberBits_ = oldBits == 0 ? 4 : oldBits + 1;
  for (const Slot slot : old)
    if (slot != 0) {
      const Slot number = slot & ((Slot{1} << oldBits) - 1);
      const std::string_view name = Name(number);
      const std::size_t hash = HashOf(name);
      slots_[SlotOf(name, hash)] = TagOf(hash) | number;
    }
}

void NameIndex::Clear() {
  names_.clear();
  ends_.clear();
  slots_.clear();
  numberBits_ = 0;
}

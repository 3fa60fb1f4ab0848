#include "base/nameindex.h"

#include <functional>

namespace {

std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
std::uint32_t TagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32 ^ hash); }

}  // namespace

void NameIndex::Reserve(std::size_t count) {
  ends_.reserve(count);
  while (slots_.size() < 2 * count) Grow();
}

std::string_view NameIndex::Name(std::int32_t number) const {
  const auto n = static_cast<std::size_t>(number);
  const std::size_t start = n == 0 ? 0 : ends_[n - 1];
  return std::string_view(names_).substr(start, ends_[n] - start);
}

std::size_t NameIndex::SlotOf(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = TagOf(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.number < 0 || (slot.tag == tag && Name(slot.number) == name)) return i;
  }
}

void NameIndex::Add(std::string_view name) {
  if (2 * (taken_ + 1) > slots_.size()) Grow();
  names_.append(name);
  ends_.push_back(names_.size());
  const std::size_t hash = HashOf(name);
  Slot& slot = slots_[SlotOf(name, hash)];
  if (slot.number >= 0) return;
  slot = {TagOf(hash), static_cast<std::int32_t>(ends_.size() - 1)};
  ++taken_;
}

int NameIndex::Find(std::string_view name) const {
  if (slots_.empty()) return -1;
  return slots_[SlotOf(name, HashOf(name))].number;
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  for (const Slot& slot : old)
    if (slot.number >= 0) {
      const std::string_view name = Name(slot.number);
      slots_[SlotOf(name, HashOf(name))] = slot;
    }
}

void NameIndex::Clear() {
  names_.clear();
  ends_.clear();
  slots_.clear();
  taken_ = 0;
}

#include "net/goserver/aliasrecords.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/gbk.h"
#include "base/workcount.h"

const TAliasNode& AliasRecords::At(int index) const {
  std::size_t rest = static_cast<std::size_t>(index);
  for (const Block& block : blocks_) {
    if (rest < block.size()) return *block[rest].record;
    rest -= block.size();
  }
  throw std::out_of_range("no record at " + std::to_string(index));
}

int AliasRecords::IndexOf(const TAliasNode* record) const {
  auto known = places_.find(record);
  if (known == places_.end()) return -1;
  const std::size_t block = BlockOf(known->second);
  std::size_t index = static_cast<std::size_t>(EntryAt(block, known->second) - blocks_[block].begin());
  for (std::size_t b = 0; b < block; ++b) index += blocks_[b].size();
  return static_cast<int>(index);
}

const TAliasNode& AliasRecords::Append(std::unique_ptr<TAliasNode> record) {
  const std::int64_t key = blocks_.empty() ? 0 : blocks_.back().back().place.key;
  return Insert({key, ++serial_}, std::move(record));
}

const TAliasNode& AliasRecords::InsertByKey(std::unique_ptr<TAliasNode> record) {
  const std::int64_t key = record->SortKey;
  return Insert({key, -++serial_}, std::move(record));
}

const TAliasNode& AliasRecords::Insert(Place place, std::unique_ptr<TAliasNode> record) {
  const TAliasNode& added = *record;
  if (blocks_.empty()) blocks_.emplace_back();
  const std::size_t b = blocks_.front().empty() ? 0 : BlockOf(place);
  Block& block = blocks_[b];
  auto at = EntryAt(b, place);
  ThreadWorkCount().ItemsScanned += static_cast<std::uint64_t>(block.end() - at);
  block.insert(at, Entry{place, std::move(record)});
  if (block.size() >= 2 * kBlock) {
    Block later(std::make_move_iterator(block.begin() + kBlock), std::make_move_iterator(block.end()));
    block.resize(kBlock);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(later));
  }
  ++count_;
  places_.emplace(&added, place);
  for (Index& index : indexes_) AddTo(index, added, place);
  return added;
}

void AliasRecords::Remove(const TAliasNode* record) {
  auto known = places_.find(record);
  if (known == places_.end()) return;
  const Place place = known->second;
  for (Index& index : indexes_) RemoveFrom(index, *record, place);
  places_.erase(known);
  const std::size_t b = BlockOf(place);
  auto at = EntryAt(b, place);
  ThreadWorkCount().ItemsScanned += static_cast<std::uint64_t>(blocks_[b].end() - at);
  blocks_[b].erase(at);
  if (blocks_[b].empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
  --count_;
}

void AliasRecords::Clear() {
  blocks_.clear();
  count_ = 0;
  places_.clear();
  indexes_.clear();
}

const TAliasNode* AliasRecords::Find(std::string_view attribute, std::string_view value) const {
  const Index& index = IndexFor(attribute);
  auto bucket = index.buckets.find(gbk::upper(value));
  if (bucket == index.buckets.end()) return nullptr;
  return &RecordAt(*bucket->second.begin());
}

bool AliasRecords::SetAttr(const TAliasNode* record, std::string_view field, std::string_view value) {
  auto known = places_.find(record);
  if (known == places_.end()) return false;
  const Place place = known->second;
  TAliasNode& changed = RecordAt(place);
  // Indexes of the field move the record to the bucket of its new value.
  const std::string name = gbk::upper(field);
  std::vector<Index*> affected;
  for (Index& index : indexes_)
    if (index.attribute == name) affected.push_back(&index);
  for (Index* index : affected) RemoveFrom(*index, changed, place);
  const bool set = changed.SetAttr(field, value);
  for (Index* index : affected) AddTo(*index, changed, place);
  return set;
}

std::size_t AliasRecords::BlockOf(Place place) const {
  auto block = std::lower_bound(blocks_.begin(), blocks_.end(), place,
                                [](const Block& b, const Place& p) { return b.back().place < p; });
  return block == blocks_.end() ? blocks_.size() - 1 : static_cast<std::size_t>(block - blocks_.begin());
}

AliasRecords::Block::const_iterator AliasRecords::EntryAt(std::size_t block, Place place) const {
  const Block& entries = blocks_[block];
  return std::lower_bound(entries.begin(), entries.end(), place,
                          [](const Entry& entry, const Place& p) { return entry.place < p; });
}

TAliasNode& AliasRecords::RecordAt(Place place) const { return *EntryAt(BlockOf(place), place)->record; }

AliasRecords::Index& AliasRecords::IndexFor(std::string_view attribute) const {
  const std::string name = gbk::upper(attribute);
  auto known = std::find_if(indexes_.begin(), indexes_.end(), [&](const Index& i) { return i.attribute == name; });
  if (known == indexes_.end()) {
    if (indexes_.size() == kMaxIndexes)
      indexes_.erase(std::min_element(indexes_.begin(), indexes_.end(),
                                      [](const Index& a, const Index& b) { return a.lastUse < b.lastUse; }));
    Index& made = indexes_.emplace_back();
    made.attribute = name;
    for (const Block& block : blocks_)
      for (const Entry& entry : block) AddTo(made, *entry.record, entry.place);
    ThreadWorkCount().ItemsScanned += static_cast<std::uint64_t>(count_);
    known = indexes_.end() - 1;
  }
  known->lastUse = ++uses_;
  return *known;
}

void AliasRecords::AddTo(Index& index, const TAliasNode& record, Place place) {
  index.buckets[gbk::upper(record.GetAttr(index.attribute))].insert(place);
}

void AliasRecords::RemoveFrom(Index& index, const TAliasNode& record, Place place) {
  auto bucket = index.buckets.find(gbk::upper(record.GetAttr(index.attribute)));
  if (bucket == index.buckets.end()) return;
  bucket->second.erase(place);
  if (bucket->second.empty()) index.buckets.erase(bucket);
}

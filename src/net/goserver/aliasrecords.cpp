/*
 * Keeps the records in list order in a vector of blocks, each sorted by Place, while places_ maps
 * each record's address to its Place; IndexOf, Remove and SetAttr find the block by binary search
 * over block ends and then the entry by binary search inside it. Insert and Remove keep every
 * built index and each block's valued counts in step with the entries. Find builds an attribute's
 * index on first use through IndexFor and then answers from its buckets. Scanned items are added
 * to ThreadWorkCount().ItemsScanned.
 */
#include "net/goserver/aliasrecords.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/gbk.h"
#include "base/workcount.h"

const TAliasNode& AliasRecords::At(int index) const {
  // A negative index becomes a huge size_t, so it passes every block and reaches the throw.
  std::size_t rest = static_cast<std::size_t>(index);
  for (const Block& block : blocks_) {
    if (rest < block.entries.size()) return *block.entries[rest].record;
    rest -= block.entries.size();
  }
  throw std::out_of_range("no record at " + std::to_string(index));
}

int AliasRecords::IndexOf(const TAliasNode* record) const {
  auto known = places_.find(record);
  if (known == places_.end()) return -1;
  const std::size_t block = BlockOf(known->second);
  // The offset inside the block plus the sizes of all earlier blocks: the third entry of block 2
  // after blocks of 300 and 256 records is 2 + 556 = 558.
  std::size_t index = static_cast<std::size_t>(EntryAt(block, known->second) - blocks_[block].entries.begin());
  for (std::size_t b = 0; b < block; ++b) index += blocks_[b].entries.size();
  return static_cast<int>(index);
}

const TAliasNode& AliasRecords::Append(std::unique_ptr<TAliasNode> record) {
  // No block stays empty, so the last block always has a last entry; its key with a higher serial
  // sorts after it.
  const std::int64_t key = blocks_.empty() ? 0 : blocks_.back().entries.back().place.key;
  return Insert({key, ++serial_}, std::move(record));
}

const TAliasNode& AliasRecords::InsertByKey(std::unique_ptr<TAliasNode> record) {
  const std::int64_t key = record->SortKey;
  // The negated serial is below every earlier one, so among equal keys the new record sorts first:
  // with key 5 at serials 3 and -2, the new -7 goes before both.
  return Insert({key, -++serial_}, std::move(record));
}

const TAliasNode& AliasRecords::Insert(Place place, std::unique_ptr<TAliasNode> record) {
  // The record's address does not change when its unique_ptr is moved into the entry, so this
  // reference stays good.
  const TAliasNode& added = *record;
  if (blocks_.empty()) blocks_.emplace_back();
  // The block just made is empty, and BlockOf would read its missing last entry.
  const std::size_t b = blocks_.front().entries.empty() ? 0 : BlockOf(place);
  Block& block = blocks_[b];
  auto at = EntryAt(b, place);
  ThreadWorkCount().ItemsScanned += static_cast<std::uint64_t>(block.entries.end() - at);
  block.entries.insert(at, Entry{place, std::move(record)});
  // The counts go to this block before any split, and the split loop then moves those of the moved
  // records.
  Indexed(added, place, block, true);
  // One insert at a time, so a split block has exactly 2 * kBlock entries and both halves keep
  // kBlock.
  if (block.entries.size() >= 2 * kBlock) {
    Block later;
    later.entries.assign(std::make_move_iterator(block.entries.begin() + kBlock),
                         std::make_move_iterator(block.entries.end()));
    block.entries.resize(kBlock);
    // The moved records take their counts along.
    for (const Entry& entry : later.entries)
      EachIndexed(*entry.record, [&](Index& index, const std::string&) {
        --block.valued[&index];
        ++later.valued[&index];
      });
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(later));
  }
  ++count_;
  places_.emplace(&added, place);
  return added;
}

void AliasRecords::Remove(const TAliasNode* record) {
  auto known = places_.find(record);
  if (known == places_.end()) return;
  const Place place = known->second;
  places_.erase(known);
  const std::size_t b = BlockOf(place);
  // The indexes drop the record while its entry, and so the record, still exists.
  Indexed(*record, place, blocks_[b], false);
  auto at = EntryAt(b, place);
  ThreadWorkCount().ItemsScanned += static_cast<std::uint64_t>(blocks_[b].entries.end() - at);
  blocks_[b].entries.erase(at);
  // Dropping the empty block keeps back() of every block valid for BlockOf and Append.
  if (blocks_[b].entries.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
  --count_;
}

void AliasRecords::Clear() {
  blocks_.clear();
  count_ = 0;
  places_.clear();
  // The indexes go too, so the next Find by any attribute passes over the list again.
  indexes_.clear();
}

const TAliasNode* AliasRecords::Find(std::string_view attribute, std::string_view value) const {
  const std::string name = gbk::upper(attribute);
  const Index& index = IndexFor(name);
  // AddTo never files an empty value, so no bucket can answer an empty lookup.
  if (value.empty()) return FirstWithoutValue(name, index);
  auto bucket = index.buckets.find(gbk::upper(value));
  if (bucket == index.buckets.end()) return nullptr;
  // Buckets are never left empty and are ordered by Place, so begin() is the first record in list
  // order.
  return &RecordAt(*bucket->second.begin());
}

bool AliasRecords::SetAttr(const TAliasNode* record, std::string_view field, std::string_view value) {
  auto known = places_.find(record);
  if (known == places_.end()) return false;
  const Place place = known->second;
  const Block& block = blocks_[BlockOf(place)];
  TAliasNode& changed = RecordAt(place);
  // The index of the field, if any, moves the record to its new value.
  auto index = indexes_.find(gbk::upper(field));
  // The old value is taken out before SetAttr changes it; when SetAttr finds no such field, both
  // values are empty and neither step changes the index.
  if (index != indexes_.end()) RemoveFrom(index->second, gbk::upper(changed.GetAttr(field)), place, block);
  const bool set = changed.SetAttr(field, value);
  if (index != indexes_.end()) AddTo(index->second, gbk::upper(changed.GetAttr(field)), place, block);
  return set;
}

std::size_t AliasRecords::BlockOf(Place place) const {
  // The first block whose last place is not below `place`; past every block means the last one,
  // where an appended place goes.
  auto block = std::lower_bound(blocks_.begin(), blocks_.end(), place,
                                [](const Block& b, const Place& p) { return b.entries.back().place < p; });
  return block == blocks_.end() ? blocks_.size() - 1 : static_cast<std::size_t>(block - blocks_.begin());
}

std::vector<AliasRecords::Entry>::const_iterator AliasRecords::EntryAt(std::size_t block, Place place) const {
  const std::vector<Entry>& entries = blocks_[block].entries;
  return std::lower_bound(entries.begin(), entries.end(), place,
                          [](const Entry& entry, const Place& p) { return entry.place < p; });
}

TAliasNode& AliasRecords::RecordAt(Place place) const { return *EntryAt(BlockOf(place), place)->record; }

const AliasRecords::Index& AliasRecords::IndexFor(const std::string& attribute) const {
  if (auto known = indexes_.find(attribute); known != indexes_.end()) return known->second;
  // Called before indexes_ gets the new entry, so a throw leaves no half-built index.
  if (OnIndexPass) OnIndexPass(count_);
  Index& made = indexes_[attribute];
  for (const Block& block : blocks_)
    for (const Entry& entry : block.entries)
      AddTo(made, gbk::upper(entry.record->GetAttr(attribute)), entry.place, block);
  ThreadWorkCount().ItemsScanned += static_cast<std::uint64_t>(count_);
  return made;
}

template <typename Each>
void AliasRecords::EachIndexed(const TAliasNode& record, Each each) const {
  if (indexes_.empty()) return;
  // A fresh stamp per call: an index already stamped with it was met earlier in this record, so of
  // NAME=a;name=b only "A" counts.
  const std::uint64_t visit = ++visits_;
  std::string name, value;
  for (const auto& [n, v] : record.Attributes) {
    ++ThreadWorkCount().ItemsScanned;
    gbk::upper(n, name);
    auto index = indexes_.find(name);
    if (index == indexes_.end() || index->second.seen == visit) continue;
    index->second.seen = visit;
    gbk::upper(v, value);
    // The index is stamped even for an empty first value, so a later attribute of that name never
    // counts, as GetAttr returns the first.
    if (!value.empty()) each(index->second, value);
  }
}

void AliasRecords::Indexed(const TAliasNode& record, Place place, const Block& block, bool add) const {
  EachIndexed(record, [&](Index& index, const std::string& value) {
    add ? AddTo(index, value, place, block) : RemoveFrom(index, value, place, block);
  });
}

void AliasRecords::AddTo(Index& index, const std::string& value, Place place, const Block& block) {
  if (value.empty()) return;
  index.buckets[value].insert(place);
  ++block.valued[&index];
}

void AliasRecords::RemoveFrom(Index& index, const std::string& value, Place place, const Block& block) {
  auto bucket = index.buckets.find(value);
  // A record that was never filed changes no count, so counts fall only for records AddTo counted.
  if (bucket == index.buckets.end() || bucket->second.erase(place) == 0) return;
  if (bucket->second.empty()) index.buckets.erase(bucket);
  if (--block.valued[&index] == 0) block.valued.erase(&index);
}

// Blocks whose records all have a value are passed by their counts.
const TAliasNode* AliasRecords::FirstWithoutValue(const std::string& attribute, const Index& index) const {
  for (const Block& block : blocks_) {
    ++ThreadWorkCount().ItemsScanned;
    auto valued = block.valued.find(&index);
    // A block whose count equals its size has no record without a value and is skipped without
    // reading its records.
    if (valued != block.valued.end() && static_cast<std::size_t>(valued->second) == block.entries.size()) continue;
    for (const Entry& entry : block.entries)
      if (entry.record->GetAttr(attribute).empty()) return entry.record.get();
  }
  return nullptr;
}

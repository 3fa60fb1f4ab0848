#include "net/goserver/aliasrecords.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/workcount.h"

int AliasRecords::IndexOf(const TAliasNode* record) const {
  auto known = places_.find(record);
  if (known == places_.end()) return -1;
  return static_cast<int>(EntryAt(known->second) - entries_.begin());
}

const TAliasNode& AliasRecords::Append(std::unique_ptr<TAliasNode> record) {
  const std::int64_t key = entries_.empty() ? 0 : entries_.back().place.key;
  return Insert({key, ++serial_}, std::move(record));
}

const TAliasNode& AliasRecords::InsertByKey(std::unique_ptr<TAliasNode> record) {
  const std::int64_t key = record->SortKey;
  return Insert({key, -++serial_}, std::move(record));
}

const TAliasNode& AliasRecords::Insert(Place place, std::unique_ptr<TAliasNode> record) {
  const TAliasNode& added = *record;
  auto at = std::lower_bound(entries_.begin(), entries_.end(), place,
                             [](const Entry& entry, const Place& p) { return entry.place < p; });
  entries_.insert(at, Entry{place, std::move(record)});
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
  entries_.erase(EntryAt(place));
}

void AliasRecords::Clear() {
  entries_.clear();
  places_.clear();
  indexes_.clear();
}

const TAliasNode* AliasRecords::Find(std::string_view attribute, std::string_view value) const {
  const Index& index = IndexFor(attribute);
  auto bucket = index.buckets.find(gbk::upper(value));
  if (bucket == index.buckets.end()) return nullptr;
  return EntryAt(bucket->second.front())->record.get();
}

bool AliasRecords::SetAttr(const TAliasNode* record, std::string_view field, std::string_view value) {
  auto known = places_.find(record);
  if (known == places_.end()) return false;
  const Place place = known->second;
  TAliasNode& changed = *EntryAt(place)->record;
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

std::vector<AliasRecords::Entry>::const_iterator AliasRecords::EntryAt(Place place) const {
  return std::lower_bound(entries_.begin(), entries_.end(), place,
                          [](const Entry& entry, const Place& p) { return entry.place < p; });
}

AliasRecords::Index& AliasRecords::IndexFor(std::string_view attribute) const {
  const std::string name = gbk::upper(attribute);
  auto known = std::find_if(indexes_.begin(), indexes_.end(), [&](const Index& i) { return i.attribute == name; });
  if (known == indexes_.end()) {
    if (indexes_.size() == kMaxIndexes)
      indexes_.erase(std::min_element(indexes_.begin(), indexes_.end(),
                                      [](const Index& a, const Index& b) { return a.lastUse < b.lastUse; }));
    Index& made = indexes_.emplace_back();
    made.attribute = name;
    for (const Entry& entry : entries_) AddTo(made, *entry.record, entry.place);
    ThreadWorkCount().ItemsScanned += entries_.size();
    known = indexes_.end() - 1;
  }
  known->lastUse = ++uses_;
  return *known;
}

void AliasRecords::AddTo(Index& index, const TAliasNode& record, Place place) {
  Bucket& bucket = index.buckets[gbk::upper(record.GetAttr(index.attribute))];
  bucket.insert(std::upper_bound(bucket.begin(), bucket.end(), place), place);
}

void AliasRecords::RemoveFrom(Index& index, const TAliasNode& record, Place place) {
  auto bucket = index.buckets.find(gbk::upper(record.GetAttr(index.attribute)));
  if (bucket == index.buckets.end()) return;
  Bucket& places = bucket->second;
  auto at = std::lower_bound(places.begin(), places.end(), place);
  if (at != places.end() && *at == place) places.erase(at);
  if (places.empty()) index.buckets.erase(bucket);
}

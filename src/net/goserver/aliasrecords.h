#pragma once
// Game-server records in list order, as the client's lists and the record
// grids of pages keep them. A server fills them with thousands of records,
// each line looking a record up and adding one, so no operation walks the
// list: a record is placed by a binary search and found through an index
// of the attribute it is looked up by. Inserting or removing in the middle
// still moves the pointers after it, a few bytes a record.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/goserver/aliasnode.h"

class AliasRecords {
public:
  int Count() const { return static_cast<int>(entries_.size()); }
  const TAliasNode& At(int index) const { return *entries_.at(static_cast<std::size_t>(index)).record; }
  // The record's position; -1 when it is not listed.
  int IndexOf(const TAliasNode* record) const;

  // After every record.
  const TAliasNode& Append(std::unique_ptr<TAliasNode> record);
  // Before the first record whose SortKey is the new one's or more, so
  // that among equal keys the newest comes first. The list must stand in
  // the order of its keys, as it does when records are only ever inserted
  // so, after records appended with the key 0 (the key of a record that
  // was never given one).
  const TAliasNode& InsertByKey(std::unique_ptr<TAliasNode> record);
  void Remove(const TAliasNode* record);
  void Clear();

  // The first record, in list order, whose attribute equals the value
  // ignoring case; none when no record has it.
  const TAliasNode* Find(std::string_view attribute, std::string_view value) const;
  // The listed record's field takes the value (TAliasNode::SetAttr).
  bool SetAttr(const TAliasNode* record, std::string_view field, std::string_view value);

private:
  // Where a record stands: places grow along the list. Inserted records
  // take their key and a serial below every other, appended ones the key
  // of the last record and a serial above every other.
  struct Place {
    std::int64_t key = 0;
    std::int64_t serial = 0;
    auto operator<=>(const Place&) const = default;
  };
  struct Entry {
    Place place;
    std::unique_ptr<TAliasNode> record;
  };
  // The places of the records with one value of the attribute, in list
  // order.
  using Bucket = std::vector<Place>;
  struct Index {
    std::string attribute;  // upper-cased
    std::unordered_map<std::string, Bucket> buckets;
    std::uint64_t lastUse = 0;
  };
  // Pages may look grids up by any attribute; the least used index goes
  // beyond this many, so that indexes hold no more than a few pointers a
  // record. Building one passes over the list once, as a search without
  // one did.
  static constexpr std::size_t kMaxIndexes = 4;

  const TAliasNode& Insert(Place place, std::unique_ptr<TAliasNode> record);
  std::vector<Entry>::const_iterator EntryAt(Place place) const;
  Index& IndexFor(std::string_view attribute) const;
  static void AddTo(Index& index, const TAliasNode& record, Place place);
  static void RemoveFrom(Index& index, const TAliasNode& record, Place place);

  std::vector<Entry> entries_;
  std::unordered_map<const TAliasNode*, Place> places_;
  mutable std::vector<Index> indexes_;
  mutable std::uint64_t uses_ = 0;
  std::int64_t serial_ = 0;
};

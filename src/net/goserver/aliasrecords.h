#pragma once
// Game-server records in list order, as the client's lists and the record
// grids of pages keep them. A server fills them with thousands of records,
// each line looking a record up, adding one and removing one, so no
// operation walks or moves the whole list: a record is found through an
// index of the attribute it is looked up by, and placed or removed by
// binary search in blocks of a few hundred records.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/goserver/aliasnode.h"

class AliasRecords {
public:
  int Count() const { return count_; }
  // The record at a position in list order (0 <= index < Count()).
  const TAliasNode& At(int index) const;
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
  // The list in blocks, each in place order and each before the next; a
  // block that grows to twice kBlock is split, an empty one goes.
  using Block = std::vector<Entry>;
  static constexpr std::size_t kBlock = 256;
  struct Index {
    std::string attribute;  // upper-cased
    // The places of the records with one value (upper-cased), in list
    // order.
    std::unordered_map<std::string, std::set<Place>> buckets;
    std::uint64_t lastUse = 0;
  };
  // Pages may look grids up by any attribute; the least used index goes
  // beyond this many, so that indexes hold no more than a few entries a
  // record. Building one passes over the list once, as a search without
  // one did.
  static constexpr std::size_t kMaxIndexes = 4;

  const TAliasNode& Insert(Place place, std::unique_ptr<TAliasNode> record);
  // The block that holds `place`, or where it would go.
  std::size_t BlockOf(Place place) const;
  Block::const_iterator EntryAt(std::size_t block, Place place) const;
  TAliasNode& RecordAt(Place place) const;
  Index& IndexFor(std::string_view attribute) const;
  static void AddTo(Index& index, const TAliasNode& record, Place place);
  static void RemoveFrom(Index& index, const TAliasNode& record, Place place);

  std::vector<Block> blocks_;
  int count_ = 0;
  std::unordered_map<const TAliasNode*, Place> places_;
  mutable std::vector<Index> indexes_;
  mutable std::uint64_t uses_ = 0;
  std::int64_t serial_ = 0;
};

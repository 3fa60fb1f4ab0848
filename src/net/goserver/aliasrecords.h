#pragma once
// Game-server records in list order, as the client's lists and the record
// grids of pages keep them. A server fills them with thousands of records,
// each line looking a record up, adding one and removing one, so no
// operation walks or moves the whole list: a record is found through an
// index of the attribute it is looked up by, and placed or removed by
// binary search in blocks of a few hundred records.
//
// An attribute gets its index when it is first looked up, in one pass over
// the list, and keeps it, brought up to date by every later change, for as
// long as the list lives (Clear drops them): lookups that turn over many
// attributes pass over the list once per attribute, not once per lookup.
// An index holds only the records whose value is not empty, so that all
// indexes together hold no more entries than the records hold attributes;
// each block counts its records of each index, so that the first record
// without a value is found a block at a time.
#include <cstdint>
#include <functional>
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
  // ignoring case; none when no record has it. An empty value finds the
  // first record without the attribute or with an empty value.
  const TAliasNode* Find(std::string_view attribute, std::string_view value) const;
  // The listed record's field takes the value (TAliasNode::SetAttr).
  bool SetAttr(const TAliasNode* record, std::string_view field, std::string_view value);

  // Told the number of records right before a first lookup by an attribute
  // passes over them all to index it: the one piece of work that grows with
  // the list rather than with the call. An owner charges it there; what it
  // throws leaves the list as it was.
  std::function<void(int records)> OnIndexPass;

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
  struct Index {
    // The places of the records with one value (upper-cased, not empty),
    // in list order.
    std::unordered_map<std::string, std::set<Place>> buckets;
    // The record last met while going through a record's attributes: only
    // the first attribute of a name counts, as TAliasNode::GetAttr finds.
    std::uint64_t seen = 0;
  };
  // The list in blocks, each in place order and each before the next, with
  // the number of its records that have a value in each index; a block that
  // grows to twice kBlock is split, an empty one goes.
  struct Block {
    std::vector<Entry> entries;
    mutable std::unordered_map<const Index*, int> valued;
  };
  static constexpr std::size_t kBlock = 256;
  using IndexMap = std::unordered_map<std::string, Index>;

  const TAliasNode& Insert(Place place, std::unique_ptr<TAliasNode> record);
  // The block that holds `place`, or where it would go.
  std::size_t BlockOf(Place place) const;
  std::vector<Entry>::const_iterator EntryAt(std::size_t block, Place place) const;
  TAliasNode& RecordAt(Place place) const;
  // The index of an attribute (upper-cased), made in one pass when new.
  const Index& IndexFor(const std::string& attribute) const;
  // Calls `each` with every index the record has a value in and the value
  // (upper-cased), going through the record's attributes once.
  template <typename Each>
  void EachIndexed(const TAliasNode& record, Each each) const;
  // Adds the record to, or removes it from, every index it has a value in.
  void Indexed(const TAliasNode& record, Place place, const Block& block, bool add) const;
  static void AddTo(Index& index, const std::string& value, Place place, const Block& block);
  static void RemoveFrom(Index& index, const std::string& value, Place place, const Block& block);
  const TAliasNode* FirstWithoutValue(const std::string& attribute, const Index& index) const;

  std::vector<Block> blocks_;
  int count_ = 0;
  std::unordered_map<const TAliasNode*, Place> places_;
  mutable IndexMap indexes_;
  mutable std::uint64_t visits_ = 0;
  std::int64_t serial_ = 0;
};

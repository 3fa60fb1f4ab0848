#pragma once
// The records of a record grid, in display order: added in place by a
// whole-number sort attribute (among equal keys the newest first; the first
// record whose key is no whole number turns sorting off for good),
// replacing an older record with the same value of the unique attribute,
// and one record pinned by a key attribute and value. Names of attributes
// compare without regard to case; values as written except where a search
// says otherwise.
//
// The records and the texts a page sets come out of the scripts' text
// budget: a record or text that would pass it is a script error, and the
// grid keeps what it held.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/goserver/aliasrecords.h"
#include "pageobjects/widgets/rowtemplate.h"
#include "script/values/textbudget.h"

class TMultiDataArray {
public:
  // A first lookup by an attribute indexes every record, charged to the
  // page work that looks it up.
  TMultiDataArray();

  // What a record holds beside its texts and attributes: its place in the
  // list and in up to four indexes, and its row of the grid, in bytes.
  static constexpr std::int64_t kRecordBookkeepingBytes = 256;
  // The bytes a record holds.
  static std::int64_t RecordBytes(const TmyNode& record);

  int Count() const { return records_.Count(); }
  const TmyNode& Record(int index) const { return records_.At(index); }

  // A blank text is ignored.
  void AddRecord(std::string_view text);
  // The first record whose attribute equals the value, ignoring case.
  bool DeleteByValue(std::string_view attribute, std::string_view value);
  // In the first record whose attribute equals the value (ignoring case)
  // the field takes the new value when the record has it; the pinned text
  // follows a change of the pinned record. No re-sorting.
  bool ChangeByValue(std::string_view attribute, std::string_view value, std::string_view field,
                     std::string_view newValue);

  // A trimmed name that differs (ignoring case) becomes the sort
  // attribute; records already listed keep their places.
  void SetSortName(std::string_view name);
  const std::string& SortName() const { return sortName_; }
  bool Sorting() const { return sorting_; }
  // Records added later replace the one with the same value of it.
  void SetUniqueName(std::string_view name) { SetText(uniqueName_, name); }
  // The record whose key attribute equals the value (kept in upper case)
  // is pinned; the first one found now when none is pinned yet, else the
  // next one added. A pinned record stays pinned.
  void SetKeyValue(std::string_view attribute, std::string_view value);
  void SetTemplate(std::string_view rowTemplate) { SetText(template_, rowTemplate); }

  // The pinned record, its index, and its row text as rendered when it was
  // pinned or changed; none, -1 and empty without one.
  const TmyNode* Pinned() const { return pinned_; }
  int PinnedIndex() const;
  const std::string& PinnedText() const { return pinnedText_; }

  // The row text of the record at the index: empty out of range and for
  // records with the key value, which never show in their own places.
  std::string RowText(int index) const;
  std::string Render(const TmyNode& record) const { return RenderTemplate(record, template_); }

  // What the records and texts hold in the text budget.
  std::int64_t HeldBytes() const { return recordsHeld_.Bytes() + textsHeld_.Bytes(); }

private:
  bool HasKeyValue(const TmyNode& record) const;
  void Remove(const TmyNode* record);
  // The field takes the value once the budget has room for it.
  void SetText(std::string& field, std::string_view value);

  AliasRecords records_;
  std::string sortName_;
  bool sorting_ = true;
  std::string uniqueName_;
  std::string keyName_;
  std::string keyValue_;
  const TmyNode* pinned_ = nullptr;
  std::string pinnedText_;
  std::string template_;
  TextLease recordsHeld_;
  TextLease textsHeld_;
};

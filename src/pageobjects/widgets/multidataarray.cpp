/*
 * Keeps the grid's records in an AliasRecords list and accounts for the bytes they hold in
 * recordsHeld_ and for the grid's settings and pinned text in textsHeld_. Growth is charged to the
 * matching lease before the change is made; in ChangeByValue it is undone if charging or rendering
 * throws. This way a refused change leaves both the records and the leases as they were. Removing
 * a record unpins it first, so pinned_ only ever points at a listed record.
 */
#include "pageobjects/widgets/multidataarray.h"

#include <memory>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "script/values/workmeter.h"

TMultiDataArray::TMultiDataArray() {
  // Each index pass is charged per record it covers, widened to 64 bits before multiplying by
  // kStepsPerIndexedRecord.
  records_.OnIndexPass = [](int records) {
    script::ChargeSteps(std::int64_t{records} * limits::kStepsPerIndexedRecord);
  };
}

std::int64_t TMultiDataArray::RecordBytes(const TmyNode& record) {
  // Attribute storage is counted by capacity, not size, plus each name's and value's held bytes
  // and the fixed bookkeeping estimate.
  std::int64_t bytes = kRecordBookkeepingBytes + sizeof(TmyNode) + ::HeldBytes(record.Text) +
                       static_cast<std::int64_t>(record.Attributes.capacity() * sizeof(record.Attributes[0]));
  for (const auto& [name, value] : record.Attributes) bytes += ::HeldBytes(name) + ::HeldBytes(value);
  return bytes;
}

void TMultiDataArray::SetText(std::string& field, std::string_view value) {
  // The lease is resized before the assignment, so if the budget refuses the new size, the field
  // keeps its old text.
  textsHeld_.Resize(textsHeld_.Bytes() - ::HeldBytes(field) + ::HeldBytes(value));
  field = value;
}

void TMultiDataArray::Remove(const TmyNode* record) {
  // The pin and its text are dropped before the record is destroyed, so pinned_ never dangles.
  if (record == pinned_) {
    pinned_ = nullptr;
    SetText(pinnedText_, {});
  }
  // The size is measured while the record still exists and released from the lease after it is
  // removed.
  const std::int64_t bytes = RecordBytes(*record);
  records_.Remove(record);
  recordsHeld_.Resize(recordsHeld_.Bytes() - bytes);
}

bool TMultiDataArray::HasKeyValue(const TmyNode& record) const {
  return !keyName_.empty() && gbk::equalsNoCase(record.GetAttr(keyName_), keyValue_);
}

// A record replaced by the unique attribute goes whatever it shows: the
// pinned record shows nothing in its own place, and its update must
// replace it rather than add a second record.
void TMultiDataArray::AddRecord(std::string_view text) {
  if (Trim(text).empty()) return;
  auto record = std::make_unique<TmyNode>(std::string(text));
  // Taken before the record it replaces goes, so that a refused record
  // changes nothing.
  recordsHeld_.Resize(recordsHeld_.Bytes() + RecordBytes(*record));
  // An older record with the same unique value is removed only after the new one has been paid
  // for.
  if (!uniqueName_.empty())
    if (const TmyNode* older = records_.Find(uniqueName_, record->GetAttr(uniqueName_))) Remove(older);
  bool byKey = false;
  if (sorting_ && !sortName_.empty()) {
    // The first sort value that is no whole number sets sorting_ false for good: values "5", "3",
    // "x" insert the first two by key, then append "x" and every record after it.
    byKey = TryStrToInt(record->GetAttr(sortName_), record->SortKey);
    sorting_ = byKey;
  }
  const TmyNode& added = byKey ? records_.InsertByKey(std::move(record)) : records_.Append(std::move(record));
  // Only the first matching record is pinned; later records with the key value are still listed
  // but give empty rows.
  if (!keyName_.empty() && !pinned_ && HasKeyValue(added)) {
    pinned_ = &added;
    SetText(pinnedText_, Render(added));
  }
}

bool TMultiDataArray::DeleteByValue(std::string_view attribute, std::string_view value) {
  const TmyNode* record = records_.Find(attribute, value);
  if (!record) return false;
  Remove(record);
  return true;
}

bool TMultiDataArray::ChangeByValue(std::string_view attribute, std::string_view value, std::string_view field,
                                    std::string_view newValue) {
  const TmyNode* record = records_.Find(attribute, value);
  if (!record) return false;
  // The old size and value are kept so that the change can be rolled back if the budget refuses it
  // or rendering the pinned text throws.
  const std::int64_t before = RecordBytes(*record);
  const std::string old = record->GetAttr(field);
  // When SetAttr reports no change, the record still counts as found and nothing is charged.
  if (!records_.SetAttr(record, field, newValue)) return true;
  try {
    recordsHeld_.Resize(recordsHeld_.Bytes() - before + RecordBytes(*record));
    if (record == pinned_) SetText(pinnedText_, Render(*record));
  } catch (...) {
    records_.SetAttr(record, field, old);
    recordsHeld_.Resize(recordsHeld_.Bytes() - RecordBytes(*record) + before);
    throw;
  }
  return true;
}

void TMultiDataArray::SetSortName(std::string_view name) {
  std::string trimmed = Trim(name);
  // An empty name, or the same name in another case, leaves the sort attribute as it is; sorting_
  // is never reset here.
  if (!trimmed.empty() && !gbk::equalsNoCase(trimmed, sortName_)) SetText(sortName_, trimmed);
}

void TMultiDataArray::SetKeyValue(std::string_view attribute, std::string_view value) {
  SetText(keyName_, attribute);
  SetText(keyValue_, gbk::upper(value));
  // Changing the key never unpins: an already pinned record keeps its place even when it no longer
  // matches.
  if (!pinnedText_.empty() || pinned_ || keyName_.empty()) return;
  if (const TmyNode* record = records_.Find(keyName_, keyValue_)) {
    SetText(pinnedText_, Render(*record));
    pinned_ = record;
  }
}

int TMultiDataArray::PinnedIndex() const { return records_.IndexOf(pinned_); }

std::string TMultiDataArray::RowText(int index) const {
  if (index < 0 || index >= Count()) return {};
  const TmyNode& record = Record(index);
  // A record with the key value renders as an empty row because it is shown as the pinned record
  // instead.
  return HasKeyValue(record) ? std::string() : Render(record);
}

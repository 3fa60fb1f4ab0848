#include "pageobjects/widgets/multidataarray.h"

#include <memory>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "script/values/workmeter.h"

TMultiDataArray::TMultiDataArray() {
  records_.OnIndexPass = [](int records) { script::ChargeSteps(std::int64_t{records} * kStepsPerIndexedRecord); };
}

void TMultiDataArray::Remove(const TmyNode* record) {
  if (record == pinned_) {
    pinned_ = nullptr;
    pinnedText_.clear();
  }
  records_.Remove(record);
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
  if (!uniqueName_.empty())
    if (const TmyNode* older = records_.Find(uniqueName_, record->GetAttr(uniqueName_))) Remove(older);
  bool byKey = false;
  if (sorting_ && !sortName_.empty()) {
    byKey = TryStrToInt(record->GetAttr(sortName_), record->SortKey);
    sorting_ = byKey;
  }
  const TmyNode& added = byKey ? records_.InsertByKey(std::move(record)) : records_.Append(std::move(record));
  if (!keyName_.empty() && !pinned_ && HasKeyValue(added)) {
    pinned_ = &added;
    pinnedText_ = Render(added);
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
  records_.SetAttr(record, field, newValue);
  if (record == pinned_) pinnedText_ = Render(*record);
  return true;
}

void TMultiDataArray::SetSortName(std::string_view name) {
  std::string trimmed = Trim(name);
  if (!trimmed.empty() && !gbk::equalsNoCase(trimmed, sortName_)) sortName_ = std::move(trimmed);
}

void TMultiDataArray::SetKeyValue(std::string_view attribute, std::string_view value) {
  keyName_ = attribute;
  keyValue_ = gbk::upper(value);
  if (!pinnedText_.empty() || pinned_ || keyName_.empty()) return;
  if (const TmyNode* record = records_.Find(keyName_, keyValue_)) {
    pinned_ = record;
    pinnedText_ = Render(*record);
  }
}

int TMultiDataArray::PinnedIndex() const { return records_.IndexOf(pinned_); }

std::string TMultiDataArray::RowText(int index) const {
  if (index < 0 || index >= Count()) return {};
  const TmyNode& record = Record(index);
  return HasKeyValue(record) ? std::string() : Render(record);
}

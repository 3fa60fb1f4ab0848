#include "pageobjects/widgets/multidataarray.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/ownedlist.h"
#include "base/sysutils.h"

TmyNode* TMultiDataArray::Find(std::string_view attribute, std::string_view value) const {
  for (const auto& record : records_)
    if (gbk::equalsNoCase(record->GetAttr(attribute), value)) return record.get();
  return nullptr;
}

void TMultiDataArray::Remove(const TmyNode* record) {
  if (record == pinned_) {
    pinned_ = nullptr;
    pinnedText_.clear();
  }
  std::erase_if(records_, [record](const auto& r) { return r.get() == record; });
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
    if (const TmyNode* older = Find(uniqueName_, record->GetAttr(uniqueName_))) Remove(older);
  const TmyNode* added = record.get();
  auto place = records_.end();
  if (sorting_ && !sortName_.empty()) {
    if (TryStrToInt(record->GetAttr(sortName_), record->SortKey)) {
      place =
          std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r->SortKey >= record->SortKey; });
    } else {
      sorting_ = false;
    }
  }
  records_.insert(place, std::move(record));
  if (!keyName_.empty() && !pinned_ && HasKeyValue(*added)) {
    pinned_ = added;
    pinnedText_ = Render(*added);
  }
}

bool TMultiDataArray::DeleteByValue(std::string_view attribute, std::string_view value) {
  const TmyNode* record = Find(attribute, value);
  if (!record) return false;
  Remove(record);
  return true;
}

bool TMultiDataArray::ChangeByValue(std::string_view attribute, std::string_view value, std::string_view field,
                                    std::string_view newValue) {
  TmyNode* record = Find(attribute, value);
  if (!record) return false;
  record->SetAttr(field, newValue);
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
  if (!pinnedText_.empty() || pinned_) return;
  for (const auto& record : records_) {
    if (HasKeyValue(*record)) {
      pinned_ = record.get();
      pinnedText_ = Render(*record);
      return;
    }
  }
}

int TMultiDataArray::PinnedIndex() const { return IndexOfOwned(records_, pinned_); }

std::string TMultiDataArray::RowText(int index) const {
  if (index < 0 || index >= Count()) return {};
  const TmyNode& record = Record(index);
  return HasKeyValue(record) ? std::string() : Render(record);
}

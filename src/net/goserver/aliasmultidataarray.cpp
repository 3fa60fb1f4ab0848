#include "net/goserver/aliasmultidataarray.h"

#include <memory>

#include "base/gbk.h"
#include "base/sysutils.h"

void TAliasMultiDataArray::Clear() {
  records_.Clear();
  sortName_.clear();
  sorting_ = true;
  limit_ = 0;
  keyRecord_ = {};
}

void TAliasMultiDataArray::AddRecord(std::string_view text) {
  if (Trim(text).empty()) return;
  auto node = std::make_unique<TAliasNode>(std::string(text));
  if (!sortName_.empty() && sorting_) {
    if (TryStrToInt(node->GetAttr(sortName_), node->SortKey)) {
      records_.InsertByKey(std::move(node));
      return;
    }
    sorting_ = false;  // for good: later records are appended
  }
  records_.Append(std::move(node));
}

bool TAliasMultiDataArray::DeleteRecord(std::string_view attribute, std::string_view value) {
  const TAliasNode* record = records_.Find(attribute, value);
  if (!record) return false;
  records_.Remove(record);
  return true;
}

std::string TAliasMultiDataArray::FindRecord(std::string_view attribute, std::string_view value) const {
  const TAliasNode* record = records_.Find(attribute, value);
  if (!record) return {};
  return rowTemplate_.empty() ? record->JoinValues() : record->FormatRecord(rowTemplate_);
}

std::string TAliasMultiDataArray::GetRecordValues(std::string_view attribute, std::string_view value) const {
  const TAliasNode* record = records_.Find(attribute, value);
  return record ? record->JoinValues() : std::string();
}

std::string TAliasMultiDataArray::GetAttribute(std::string_view attribute, std::string_view value,
                                               std::string_view field) const {
  const TAliasNode* record = records_.Find(attribute, value);
  return record ? record->GetAttr(field) : std::string();
}

void TAliasMultiDataArray::ChangeAttribute(std::string_view attribute, std::string_view value, std::string_view field,
                                           std::string_view newValue) {
  if (const TAliasNode* record = records_.Find(attribute, value)) records_.SetAttr(record, field, newValue);
}

void TAliasMultiDataArray::SetSortName(std::string_view name) {
  std::string trimmed = Trim(name);
  if (!trimmed.empty() && !gbk::equalsNoCase(trimmed, sortName_)) sortName_ = std::move(trimmed);
}

void TAliasMultiDataArray::SetKeyRecord(std::string_view attribute, std::string_view value) {
  keyRecord_ = {std::string(attribute), gbk::upper(value)};
}

void TAliasMultiDataArray::SetShowFilter(std::string_view attribute, std::string_view value) {
  showFilter_ = {std::string(attribute), std::string(value)};
}

void TAliasMultiDataArray::SetStatisticRange(int low, int high, int width) {
  if (low != -1) statistics_.low = low;
  if (high != -1) statistics_.high = high;
  if (width != -1) statistics_.width = width;
}

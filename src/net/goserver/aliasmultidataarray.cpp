#include "net/goserver/aliasmultidataarray.h"

#include "base/gbk.h"
#include "base/sysutils.h"

void TAliasMultiDataArray::Clear() {
  records_.clear();
  sortName_.clear();
  sorting_ = true;
  limit_ = 0;
  keyRecord_ = {};
}

void TAliasMultiDataArray::AddRecord(std::string_view text) {
  if (Trim(text).empty()) return;
  auto node = std::make_unique<TAliasNode>(std::string(text));
  if (!sortName_.empty() && sorting_) {
    if (!TryStrToInt(node->GetAttr(sortName_), node->SortKey)) {
      sorting_ = false;  // for good: later records are appended
    } else {
      for (auto it = records_.begin(); it != records_.end(); ++it)
        if ((*it)->SortKey >= node->SortKey) {
          records_.insert(it, std::move(node));
          return;
        }
    }
  }
  records_.push_back(std::move(node));
}

const TAliasNode* TAliasMultiDataArray::Find(std::string_view attribute, std::string_view value) const {
  for (const auto& record : records_)
    if (gbk::equalsNoCase(record->GetAttr(attribute), value)) return record.get();
  return nullptr;
}

TAliasNode* TAliasMultiDataArray::Find(std::string_view attribute, std::string_view value) {
  return const_cast<TAliasNode*>(std::as_const(*this).Find(attribute, value));
}

bool TAliasMultiDataArray::DeleteRecord(std::string_view attribute, std::string_view value) {
  const TAliasNode* record = Find(attribute, value);
  if (!record) return false;
  std::erase_if(records_, [record](const auto& r) { return r.get() == record; });
  return true;
}

std::string TAliasMultiDataArray::FindRecord(std::string_view attribute, std::string_view value) const {
  const TAliasNode* record = Find(attribute, value);
  if (!record) return {};
  return rowTemplate_.empty() ? record->JoinValues() : record->FormatRecord(rowTemplate_);
}

std::string TAliasMultiDataArray::GetRecordValues(std::string_view attribute, std::string_view value) const {
  const TAliasNode* record = Find(attribute, value);
  return record ? record->JoinValues() : std::string();
}

std::string TAliasMultiDataArray::GetAttribute(std::string_view attribute, std::string_view value,
                                               std::string_view field) const {
  const TAliasNode* record = Find(attribute, value);
  return record ? record->GetAttr(field) : std::string();
}

void TAliasMultiDataArray::ChangeAttribute(std::string_view attribute, std::string_view value, std::string_view field,
                                           std::string_view newValue) {
  if (TAliasNode* record = Find(attribute, value)) record->SetAttr(field, newValue);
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

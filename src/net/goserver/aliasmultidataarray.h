#pragma once
// A list of game-server records (players, games or schools), optionally
// kept sorted by a whole-number attribute. Searches take the first record,
// in list order, whose attribute equals the value ignoring case.
#include <string>
#include <string_view>

#include "net/goserver/aliasnode.h"
#include "net/goserver/aliasrecords.h"

class TAliasMultiDataArray {
public:
  void Clear();
  // Drops the records; the settings stay.
  void ClearRecords() { records_.Clear(); }
  int Count() const { return records_.Count(); }
  const TAliasNode& Record(int index) const { return records_.At(index); }

  // A blank text does nothing.
  void AddRecord(std::string_view text);
  bool DeleteRecord(std::string_view attribute, std::string_view value);
  // The record written by the row template (its values when there is
  // none); empty when there is no such record.
  std::string FindRecord(std::string_view attribute, std::string_view value) const;
  std::string GetRecordValues(std::string_view attribute, std::string_view value) const;
  std::string GetAttribute(std::string_view attribute, std::string_view value, std::string_view field) const;
  void ChangeAttribute(std::string_view attribute, std::string_view value, std::string_view field,
                       std::string_view newValue);

  // A trimmed, non-empty name that differs (ignoring case) becomes the sort
  // attribute; records already listed keep their order.
  void SetSortName(std::string_view name);
  const std::string& SortName() const { return sortName_; }
  bool Sorting() const { return sorting_; }
  void SetRowTemplate(std::string_view rowTemplate) { rowTemplate_ = rowTemplate; }

  // Settings that pages give and that are kept for them.
  struct KeyRecord {
    std::string attribute, value;
  };
  struct StatisticRange {
    int low = -1, high = -1, width = -1;
  };
  void SetKeyFormat(std::string_view format) { keyFormat_ = format; }
  // The value is kept in upper case.
  void SetKeyRecord(std::string_view attribute, std::string_view value);
  void SetReportType(unsigned char type) { reportType_ = type; }
  void SetReportFormat(std::string_view format) { reportFormat_ = format; }
  void SetShowFilter(std::string_view attribute, std::string_view value);
  void SetUpdating(int updating) { updating_ = updating; }
  void SetLimit(int limit) { limit_ = limit; }
  // -1 keeps a value.
  void SetStatisticRange(int low, int high, int width);
  const KeyRecord& Key() const { return keyRecord_; }
  unsigned char ReportType() const { return reportType_; }
  const KeyRecord& ShowFilter() const { return showFilter_; }
  const StatisticRange& Statistics() const { return statistics_; }

private:
  AliasRecords records_;
  std::string sortName_;
  bool sorting_ = true;
  std::string rowTemplate_;
  std::string keyFormat_;
  KeyRecord keyRecord_;
  unsigned char reportType_ = 255;
  std::string reportFormat_;
  KeyRecord showFilter_;
  int updating_ = 0;
  int limit_ = 0;
  StatisticRange statistics_;
};

#include "goboard/store/recordstore.h"

#include "base/streams.h"
#include "goboard/record/qipu.h"

std::optional<RecordStore::Saved> RecordStore::AskSave(std::string_view info) {
  Form7.SetInfo(info);
  if (Form7.ShowModal() != mrOk) return std::nullopt;
  return Saved{Form7.SavedInfo, Form7.SavedPath};
}

std::optional<std::filesystem::path> RecordStore::AskOpen() {
  Form19.FillList();
  if (Form19.ShowModal() != mrOk) return std::nullopt;
  return Form19.ChosenPath;
}

bool RecordStore::SaveRecord(TQipu& record) {
  const auto saved = AskSave(record.GetInfo());
  if (!saved) return false;
  std::string* facts[] = {&record.GameDate,  &record.White,       &record.Black, &record.Remarks,
                          &record.GameName, &record.Commentator, &record.Result};
  for (int i = 0; i < 7; ++i) *facts[i] = RecordIndex::Field(saved->Info, i + 1);
  record.Line8Value = 1;
  record.Line9Value = 0;
  record.SaveToFile(saved->Path);
  return true;
}

std::optional<std::string> RecordStore::OpenRecord() {
  const auto chosen = AskOpen();
  if (!chosen) return std::nullopt;
  return ReadFileBytes(*chosen);
}

#include "goboard/store/recordstore.h"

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

#include "goboard/store/recordstore.h"

std::optional<RecordStore::Saved> RecordStore::AskSave(
    std::string_view info, std::function<void(const std::string&, const std::filesystem::path&)> write) {
  Form7.SetInfo(info);
  Form7.WriteRecord = std::move(write);
  const bool saved = Form7.ShowModal() == mrOk;
  Form7.WriteRecord = nullptr;
  if (!saved) return std::nullopt;
  return Saved{Form7.SavedInfo, Form7.SavedPath};
}

std::optional<std::filesystem::path> RecordStore::AskOpen() {
  Form19.FillList();
  if (Form19.ShowModal() != mrOk) return std::nullopt;
  return Form19.ChosenPath;
}

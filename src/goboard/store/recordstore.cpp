/*
 * Gives the page board the save and open dialogs, each made on first use and kept for later uses.
 * AskSave lends the write callback to the save dialog only while it is shown; AskOpen fills the
 * list before showing the open dialog.
 */
#include "goboard/store/recordstore.h"

std::optional<RecordStore::Saved> RecordStore::AskSave(
    std::string_view info, std::function<void(const std::string&, const std::filesystem::path&)> write) {
  TForm7& form = Form7();
  form.SetInfo(info);
  form.WriteRecord = std::move(write);
  const bool saved = form.ShowModal() == mrOk;
  // The callback is dropped when the dialog closes, so neither it nor what it captured is kept
  // until the next save.
  form.WriteRecord = nullptr;
  if (!saved) return std::nullopt;
  return Saved{form.SavedInfo, form.SavedPath};
}

std::optional<std::filesystem::path> RecordStore::AskOpen() {
  TForm19& form = Form19();
  form.FillList();
  if (form.ShowModal() != mrOk) return std::nullopt;
  return form.ChosenPath;
}

TForm7& RecordStore::Form7() {
  if (!form7_) form7_ = std::make_unique<TForm7>();
  return *form7_;
}

TForm19& RecordStore::Form19() {
  if (!form19_) form19_ = std::make_unique<TForm19>();
  return *form19_;
}

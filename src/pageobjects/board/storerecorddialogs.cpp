/*
 * Passes the save and open dialogs to the record store, and prints each text with a fresh
 * TPrintQipu loaded from it.
 */
#include "pageobjects/board/storerecorddialogs.h"

#include "goboard/print/printqipu.h"

std::optional<RecordDialogs::TSaved> StoreRecordDialogs::Save(std::string_view info, const TWriteRecord& write) {
  auto saved = Store.AskSave(info, write);
  if (!saved) return std::nullopt;
  // Moves the store's info and path into the service's own saved type.
  return TSaved{std::move(saved->Info), std::move(saved->Path)};
}

std::optional<std::filesystem::path> StoreRecordDialogs::Open() { return Store.AskOpen(); }

void StoreRecordDialogs::Print(std::string_view recordText) {
  TPrintQipu print;
  print.LoadText(recordText);
  print.Print();
}

#pragma once
// The record dialogs of the page boards as the reader has them: the save
// and open dialogs of the local record store, and records printed on the
// installed print target. Made once at start-up, after the application,
// and installed as the RecordDialogs service.
#include "goboard/store/recordstore.h"
#include "pageobjects/board/recorddialogs.h"

class StoreRecordDialogs : public RecordDialogs {
public:
  std::optional<TSaved> Save(std::string_view info, const TWriteRecord& write) override;
  std::optional<std::filesystem::path> Open() override;
  void Print(std::string_view recordText) override;

  RecordStore Store;
};

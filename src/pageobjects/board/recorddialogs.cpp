/*
 * Supplies the fallback record dialogs, one static instance made on first call.
 */
#include "pageobjects/board/recorddialogs.h"

namespace {

class QuietRecordDialogs : public RecordDialogs {
public:
  // Cancels without calling write, so no record file is written.
  std::optional<TSaved> Save(std::string_view, const TWriteRecord&) override { return std::nullopt; }
  std::optional<std::filesystem::path> Open() override { return std::nullopt; }
  void Print(std::string_view) override {}
};

}  // namespace

RecordDialogs& RecordDialogs::Fallback() {
  static QuietRecordDialogs quiet;
  return quiet;
}

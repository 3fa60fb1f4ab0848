#pragma once
// The local record store as the page board uses it: the save dialog and
// the open dialog, each made when first asked for (most readings never save
// or open a record, and a dialog's controls cost a start-up time and memory)
// and kept, shown modally for each use. The page board writes and reads the
// record files themselves.
//
//   RecordStore store;                                // once, at start-up
//   store.AskSave(record.GetInfo(), write)            // the "save" button:
//     write(info, file) gives the record the facts and writes it
//   if (auto file = store.AskOpen()) ...              // the "open" button
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "goboard/store/form19.h"
#include "goboard/store/form7.h"

class RecordStore {
public:
  struct Saved {
    // The seven facts, each followed by "$".
    std::string Info;
    // The new record file, written.
    std::filesystem::path Path;
  };

  // The save dialog with the facts of `info` ("date$white$black$remarks$
  // game$commentator$result$"); on OK `write` writes the record with the
  // dialog's facts to its new file, and then the index takes its line.
  std::optional<Saved> AskSave(std::string_view info,
                               std::function<void(const std::string&, const std::filesystem::path&)> write);
  // The open dialog with the index listed; the chosen record file.
  std::optional<std::filesystem::path> AskOpen();

  // The save and open dialogs, made on first use.
  TForm7& Form7();
  TForm19& Form19();

private:
  std::unique_ptr<TForm7> form7_;
  std::unique_ptr<TForm19> form19_;
};

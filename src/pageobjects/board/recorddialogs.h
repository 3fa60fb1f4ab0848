#pragma once
// What the page board's save and open buttons and the PRINTOUT script
// method need of the local record store and the record printer: the save
// dialog, the open dialog and printing a record text. The program installs
// the real dialogs; until then (and in tests) a quiet service cancels every
// dialog and prints nothing.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/service.h"

class RecordDialogs {
public:
  struct TSaved {
    // Date, white, black, remarks, game name, commentator and result, each
    // followed by "$".
    std::string Info;
    // The record file, written.
    std::filesystem::path Path;
  };
  // Writes the record, with the facts the dialog gives (each followed by
  // "$"), to its new file.
  using TWriteRecord = std::function<void(const std::string& info, const std::filesystem::path& file)>;

  virtual ~RecordDialogs() = default;
  // The save dialog, its boxes filled from an info text ("date$white$black$
  // remarks$game$commentator$result$"); on OK `write` writes the record
  // before the store's index names it. Nothing when cancelled.
  virtual std::optional<TSaved> Save(std::string_view info, const TWriteRecord& write) = 0;
  // The open dialog with the store's list; the chosen record file, or
  // nothing when cancelled.
  virtual std::optional<std::filesystem::path> Open() = 0;
  // Prints a whole record text.
  virtual void Print(std::string_view recordText) = 0;

  static RecordDialogs& Fallback();
};

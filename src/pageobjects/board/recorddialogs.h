#pragma once
// What the page board's save and open buttons and the PRINTOUT script
// method need of the local record store and the record printer: the save
// dialog, the open dialog and printing a record text. The program installs
// the real dialogs; until then (and in tests) a quiet service cancels every
// dialog and prints nothing.
#include <filesystem>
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
    // The record file to write.
    std::filesystem::path Path;
  };

  virtual ~RecordDialogs() = default;
  // The save dialog, its boxes filled from an info text ("date$white$black$
  // remarks$game$commentator$result$"); nothing when cancelled.
  virtual std::optional<TSaved> Save(std::string_view info) = 0;
  // The open dialog with the store's list; the chosen record file, or
  // nothing when cancelled.
  virtual std::optional<std::filesystem::path> Open() = 0;
  // Prints a whole record text.
  virtual void Print(std::string_view recordText) = 0;

  static RecordDialogs& Fallback();
};

#pragma once
// The local record store as the page board uses it: the save dialog and
// the open dialog, made once (at start-up) and shown modally for each use.
//
//   RecordStore store;                       // once, at start-up
//   store.SaveRecord(board.Record());        // the "save" button
//   if (auto text = store.OpenRecord()) ...  // the "open" button
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "goboard/store/form19.h"
#include "goboard/store/form7.h"

class TQipu;

class RecordStore {
public:
  struct Saved {
    // The seven facts, each followed by "$".
    std::string Info;
    // The new record file, made empty for the record.
    std::filesystem::path Path;
  };

  // The save dialog with the facts of `info` ("date$white$black$remarks$
  // game$commentator$result$"); after OK the index holds the record's line.
  std::optional<Saved> AskSave(std::string_view info);
  // The open dialog with the index listed; the chosen record file.
  std::optional<std::filesystem::path> AskOpen();

  // Saves `record`: the dialog shows its facts; after OK the record takes
  // the facts entered (its komi stays), Line8Value 1 and Line9Value 0, and
  // is written to its new record file. False when cancelled.
  bool SaveRecord(TQipu& record);
  // The record file text of the record chosen in the open dialog.
  std::optional<std::string> OpenRecord();

  TForm7 Form7;
  TForm19 Form19;
};

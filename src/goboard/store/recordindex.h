#pragma once
// The index of the local record store, data\indexFile.idx: one line per
// saved record, in the order of saving, of nine fields. The first eight
// each end with "$": date, white, black, remarks, game name, commentator,
// result, the save number box's text; the ninth is the record file's full
// path, the install folder followed by "data\", the number and ".WVN".
//
// Record files are found by the name in that path only, inside the current
// data\ folder and only when it reads "<digits>.WVN": an index written by
// other hands, or left from an install that moved, can name no other
// file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stringlist.h"

class RecordIndex {
public:
  // The text of the save number box, which nothing fills.
  static constexpr std::string_view kUnfilledSaveNumber = "Edit8";

  // The index as stored now; empty when there is none. Makes data\ when
  // it is missing. A record file of data\ that no line names (a save
  // killed before its line was written) is listed after the others, in the
  // order of the numbers, with the facts it holds; one that cannot be read
  // as a record is set aside (recordfiles::kSetAsideEnding), and an empty one,
  // made for a save that never wrote it, goes. The index is written again
  // when that changed it; when it cannot be, the lines still list them.
  static RecordIndex Load();

  const TStringList& Lines() const { return lines_; }
  int Count() const { return lines_.Count(); }

  // Field 1 to 8 of a line (the text before the next "$"), or 9 (the rest
  // after the eighth "$"); empty when the line has fewer.
  static std::string Field(std::string_view line, int field);

  // A typed text as one index field: "$" ends fields and line breaks end
  // lines, so they become "＄" and blanks; an empty text becomes one blank.
  static std::string FieldText(std::string_view text);

  // Adds a record: `info` is its seven facts each followed by "$",
  // `saveNumber` the text of the save number box. Its number is one more
  // than the highest in use (named by a line or by a file in data\, set
  // aside or not), or the lowest free one when that would pass
  // recordfiles::kMaxNumber; its file is made there, empty, so that
  // nothing else takes it, and
  // `writeBody` writes the record into it. Only then is the index written,
  // so that no line names a record that is not there; the record file's
  // host path is given. When either write throws, the file and the line go.
  std::filesystem::path Add(std::string_view info, std::string_view saveNumber,
                            const std::function<void(const std::filesystem::path&)>& writeBody);

  // The host path of line i's record file; nothing when the line names no
  // record file of data\.
  std::optional<std::filesystem::path> RecordFile(int i) const;

  // Removes line i here; Save writes the change.
  void Remove(int i) { lines_.Delete(i); }
  // Writes the index, or deletes it when no line is left; either way the
  // scratch files of index writers killed before they ended go.
  void Save() const;

private:
  // The record numbers in use, sorted, each once.
  std::vector<int> NumbersInUse() const;
  // Lists or sets aside the record files that no line names; true when
  // lines were added.
  bool ListUnlisted();

  TStringList lines_;
};

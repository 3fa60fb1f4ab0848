#pragma once
// The installation's record in the registry store: the reader's program
// file, which a later installer offers as its destination, and the game
// version; the uninstaller deletes the key.
#include <filesystem>
#include <optional>
#include <string>

// Writes "filename" (the folder's reader program) and "gamever" = "1".
// Throws EStreamError when the store cannot be written.
void WriteInstallRecord(const std::filesystem::path& folder);
// The record's two values as they stand, each none when missing.
struct TInstallRecordValues {
  std::optional<std::string> FileName;
  std::optional<std::string> GameVersion;
  bool operator==(const TInstallRecordValues&) const = default;
};
TInstallRecordValues ReadInstallRecord();
// Puts the record back as it stood before an install that is taken back
// wrote it; a store that cannot be written is left as it is.
void RestoreInstallRecord(const TInstallRecordValues& before);
// The folder of the recorded reader, ending in "/"; nothing when no
// installation is recorded.
std::optional<std::string> PreviousInstallFolder();
// Whether the record names the reader of `folder`, by any spelling of the
// folder's path: another installation keeps its own record.
bool RecordsFolder(const std::filesystem::path& folder);
// Deletes the key; false when it cannot be deleted or was not there.
bool DeleteInstallRecord();

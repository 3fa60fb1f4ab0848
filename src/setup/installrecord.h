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
// The folder of the recorded reader, ending in "/"; nothing when no
// installation is recorded.
std::optional<std::string> PreviousInstallFolder();
// Whether the record names the reader of `folder`, by any spelling of the
// folder's path: another installation keeps its own record.
bool RecordsFolder(const std::filesystem::path& folder);
// Deletes the key; false when it cannot be deleted or was not there.
bool DeleteInstallRecord();

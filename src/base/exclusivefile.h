#pragma once
// Files that must not be shared with anyone else: created only when no file
// of that name exists, so two writers never end up with the same file.
#include <filesystem>

// Creates the empty file `file`; false when it exists already or cannot be
// made.
bool CreateFileExclusive(const std::filesystem::path& file);

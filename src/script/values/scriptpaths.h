#pragma once
// File names that scripts give are confined to the reader's "data\" and
// "system\" folders: absolute names, drive colons and ".." steps are
// refused, and so are names that lead outside through links.
#include <filesystem>
#include <optional>
#include <string_view>

namespace script {

inline constexpr std::string_view kDataFolder = "data";
inline constexpr std::string_view kSystemFolder = "system";

// The host path of `name` below `folder`, or nothing when refused.
std::optional<std::filesystem::path> FileIn(std::string_view folder, std::string_view name);
// The same for folder names, where the empty name is the folder itself.
std::optional<std::filesystem::path> FolderIn(std::string_view folder, std::string_view name);
// A name that begins with "data\" or "system\" (either slash, any case),
// resolved inside that folder; nothing for any other name. Files that
// scripts name without the host's help go there only.
std::optional<std::filesystem::path> FileInDataOrSystem(std::string_view name);

// FileIn and FileInDataOrSystem for a file that the script writes or
// deletes: the reader's own files (paths::IsReadersOwn) are refused too.
std::optional<std::filesystem::path> FileToWrite(std::string_view folder, std::string_view name);
std::optional<std::filesystem::path> FileToWriteInDataOrSystem(std::string_view name);

}  // namespace script

/*
 * Resolves the file and folder names that scripts give to host paths inside the data and system
 * folders, through paths::ResolveInside. Files that are written or deleted go through
 * ResolveWritable instead, or have the reader's own files refused.
 */
#include "script/values/scriptpaths.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/paths.h"

namespace script {

std::optional<std::filesystem::path> FileIn(std::string_view folder, std::string_view name) {
  return paths::ResolveInside(name, folder);
}

std::optional<std::filesystem::path> FileInDataOrSystem(std::string_view name) {
  // The earlier of either slash ends the folder part: "DATA/a.txt" gives head "DATA" and rest
  // "a.txt", which is resolved in "data".
  std::size_t cut = std::min(gbk::find(name, '\\'), gbk::find(name, '/'));
  if (cut == std::string_view::npos) return std::nullopt;
  std::string_view head = name.substr(0, cut);
  std::string_view rest = name.substr(cut + 1);
  for (std::string_view folder : {kDataFolder, kSystemFolder})
    if (gbk::equalsNoCase(head, folder)) return FileIn(folder, rest);
  return std::nullopt;
}

std::optional<std::filesystem::path> FileToWrite(std::string_view folder, std::string_view name) {
  return paths::ResolveWritable(name, folder);
}

std::optional<std::filesystem::path> FileToWriteInDataOrSystem(std::string_view name) {
  std::optional<std::filesystem::path> file = FileInDataOrSystem(name);
  if (file && paths::IsReadersOwn(*file)) return std::nullopt;
  return file;
}

std::optional<std::filesystem::path> FolderIn(std::string_view folder, std::string_view name) {
  // An empty name skips resolution and yields the folder's own host path.
  if (name.empty()) return paths::HostPath(folder);
  return paths::ResolveInside(name, folder);
}

}  // namespace script

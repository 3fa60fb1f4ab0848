/*
 * Resolves a script-given name inside a folder to a path, or nothing; for folders, an empty name
 * gives the folder itself.
 */
#include "script/script_paths.h"

#include "base/paths.h"

namespace script {

std::optional<std::filesystem::path> FileIn(std::string_view folder, std::string_view name) {
  return paths::ResolveInside(name, folder);
}

std::optional<std::filesystem::path> FolderIn(std::string_view folder, std::string_view name) {
  // An empty name stands for the folder itself, which goes through HostPath rather than
  // ResolveInside.
  if (name.empty()) return paths::HostPath(folder);
  return paths::ResolveInside(name, folder);
}

}  // namespace script

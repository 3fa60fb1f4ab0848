/*
 * Checks, without changing anything, whether a folder can take new entries and whether a file
 * could be replaced in place by a rename.
 */
#include "setup/writeplaces.h"

#include <fcntl.h>
#include <unistd.h>

#include "setup/mountid.h"

namespace fs = std::filesystem;

bool CanWriteFolder(const fs::path& folder) {
  // Write and search permission are both needed to add and remove entries. AT_EACCESS checks
  // against the effective IDs.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool CanReplaceFile(const fs::path& file) {
  std::error_code ec;
  const fs::file_status standing = fs::symlink_status(file, ec);
  if (fs::is_directory(standing)) return false;
  // An existing entry on a different mount than its parent folder is a mount point, which a rename
  // cannot replace.
  if (fs::exists(standing) && MountIdAt(AT_FDCWD, file.c_str()) != MountIdOf(file.parent_path())) return false;
  fs::path folder = file.parent_path();
  while (folder.has_relative_path() && !fs::exists(folder, ec)) folder = folder.parent_path();
  return fs::is_directory(folder, ec) && CanWriteFolder(folder);
}

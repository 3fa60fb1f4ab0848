#include "setup/removetree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/uniquefd.h"

namespace {

bool RemoveEntry(int parent, const char* name, int depth);

// Removes what the folder open as `folder` holds.
bool EmptyFolder(UniqueFd folder, int depth) {
  DIR* listing = ::fdopendir(folder.Get());
  if (!listing) return false;
  // The listing owns the descriptor from here on.
  int fd = folder.Release();
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  bool removed = true;
  for (const std::string& name : names) removed = RemoveEntry(fd, name.c_str(), depth) && removed;
  ::closedir(listing);
  return removed;
}

bool RemoveEntry(int parent, const char* name, int depth) {
  struct stat info {};
  if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return ::unlinkat(parent, name, 0) == 0;
  if (!S_ISDIR(info.st_mode) || depth >= kMaxRemovalDepth) return false;
  UniqueFd folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.Valid()) return false;
  bool emptied = EmptyFolder(std::move(folder), depth + 1);
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && emptied;
}

}  // namespace

bool RemoveTree(const std::filesystem::path& target) {
  std::filesystem::path parent = target.parent_path();
  UniqueFd folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) return errno == ENOENT;
  return RemoveEntry(folder.Get(), target.filename().c_str(), 0);
}

/*
 * Removes a tree entry by entry through descriptors. OpenParent walks the relative path from the
 * base one folder at a time with O_NOFOLLOW, checking each folder's mount. RemoveEntry then
 * unlinks files and links, or empties a folder through EmptyFolder before unlinking the folder
 * itself. Entries on another mount go to mountsLeft_, and entries whose unlink fails go to stuck_.
 * Removable makes the same walk without changing anything and returns true at the first entry that
 * would go.
 */
#include "setup/removetree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/uniquefd.h"

namespace fs = std::filesystem;

namespace {

std::string Join(const std::string& relative, const std::string& name) {
  return relative.empty() ? name : relative + "/" + name;
}

// The names in the folder open as `folder`, read through a copy of the
// descriptor, which the listing owns.
std::vector<std::string> Names(int folder) {
  std::vector<std::string> names;
  // fdopendir takes over the descriptor it is given, so a duplicate is passed to keep the caller's
  // folder open. The duplicate shares the file offset, so the listing is rewound to start from the
  // first entry.
  DIR* listing = ::fdopendir(::dup(folder));
  if (!listing) return names;
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(listing);
  return names;
}

UniqueFd OpenFolderAt(int parent, const std::string& name) {
  // O_NOFOLLOW makes the open fail on a link, and O_DIRECTORY fails it on anything but a folder,
  // so a link is never walked through.
  return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

TFolderRemoval::TFolderRemoval(fs::path base, std::set<std::string> kept)
    : base_(std::move(base)), kept_(std::move(kept)), mount_(MountIdOf(base_.empty() ? "." : base_)) {}

// The folder that holds the entry `relative`, each folder on the way opened
// without following a link and on the base's mount only; -1 when it cannot
// be reached.
int TFolderRemoval::OpenParent(const std::string& relative, std::string& name) const {
  if (!mount_) {
    // errno says why: ENOENT for a base that is not there.
    ::access(base_.empty() ? "." : base_.c_str(), F_OK);
    return -1;
  }
  UniqueFd folder(::open(base_.empty() ? "." : base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::size_t start = 0;
  // Each component before the last slash is opened in turn: for "books/gobook.zvk" only "books" is
  // opened and name becomes "gobook.zvk". A failed open, or a folder on another mount, leaves
  // folder invalid and ends the loop.
  for (std::size_t slash; folder.Valid() && (slash = relative.find('/', start)) != std::string::npos;
       start = slash + 1) {
    UniqueFd next = OpenFolderAt(folder.Get(), relative.substr(start, slash - start));
    if (next.Valid() && MountIdAt(next.Get(), "") != mount_) next.Reset();
    folder = std::move(next);
  }
  name = relative.substr(start);
  return folder.Release();
}

bool TFolderRemoval::Remove(const std::string& relative) {
  std::string name;
  UniqueFd parent(OpenParent(relative, name));
  // An entry whose path is already gone counts as removed.
  if (!parent.Valid()) return errno == ENOENT;
  return RemoveEntry(parent.Get(), name, relative, 0);
}

bool TFolderRemoval::HasRemovable(const std::string& relative) const {
  std::string name;
  UniqueFd parent(OpenParent(relative, name));
  return parent.Valid() && Removable(parent.Get(), name, relative, 0);
}

bool TFolderRemoval::OnBaseMount(int parent, const std::string& name) const {
  return MountIdAt(parent, name.c_str()) == mount_;
}

bool TFolderRemoval::RemoveEntry(int parent, const std::string& name, const std::string& relative, int depth) {
  struct stat info {};
  if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!OnBaseMount(parent, name)) {
    mountsLeft_.push_back(base_ / relative);
    return false;
  }
  const bool kept = Kept(relative);
  // A kept file or link counts as success and is left in place.
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return kept || Removed(parent, name, relative, 0);
  if (!S_ISDIR(info.st_mode) || depth >= kMaxRemovalDepth) return false;
  UniqueFd folder = OpenFolderAt(parent, name);
  // A folder swapped for a mount since it was looked at is left as one.
  if (!folder.Valid()) return false;
  if (MountIdAt(folder.Get(), "") != mount_) {
    mountsLeft_.push_back(base_ / relative);
    return false;
  }
  const bool emptied = EmptyFolder(folder.Get(), relative, depth + 1);
  // A kept folder is still emptied of what is not kept, but the folder itself stays.
  return kept ? emptied : emptied && Removed(parent, name, relative, AT_REMOVEDIR);
}

// Removes the entry; one that stays for another reason than having gone
// already is noted as stuck.
bool TFolderRemoval::Removed(int parent, const std::string& name, const std::string& relative, int flags) {
  if (::unlinkat(parent, name.c_str(), flags) == 0 || errno == ENOENT) return true;
  stuck_.push_back(base_ / relative);
  return false;
}

bool TFolderRemoval::EmptyFolder(int folder, const std::string& relative, int depth) {
  bool removed = true;
  for (const std::string& name : Names(folder))
    removed = RemoveEntry(folder, name, Join(relative, name), depth) && removed;
  return removed;
}

bool TFolderRemoval::Removable(int parent, const std::string& name, const std::string& relative, int depth) const {
  struct stat info {};
  if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !OnBaseMount(parent, name)) return false;
  const bool kept = Kept(relative);
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return !kept;
  if (!S_ISDIR(info.st_mode) || depth >= kMaxRemovalDepth) return false;
  UniqueFd folder = OpenFolderAt(parent, name);
  if (!folder.Valid() || MountIdAt(folder.Get(), "") != mount_) return false;
  const std::vector<std::string> names = Names(folder.Get());
  // An empty folder would go unless it is kept. A folder with entries counts only if some entry
  // inside it would go.
  if (names.empty()) return !kept;
  for (const std::string& inner : names)
    if (Removable(folder.Get(), inner, Join(relative, inner), depth + 1)) return true;
  return false;
}

bool RemoveTree(const fs::path& target) {
  // For "/tmp/work" the base is "/tmp" and the entry is "work", with nothing kept.
  return TFolderRemoval(target.parent_path()).Remove(target.filename().string());
}

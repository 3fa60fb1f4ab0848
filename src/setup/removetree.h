#pragma once
// Removing folders with everything in them, without a shell, without
// following links and without leaving the file system where the removal
// starts: a link is removed itself, never what it points to; a mount point
// (another file system, or a bind mount of the same one, which keeps the
// device and differs in its mount) is never walked into, but left with all
// it holds and named; each folder is opened relative to its parent, so a
// folder swapped for a link or a mount while the removal runs cannot lead
// it elsewhere. Regular files and links are removed; other kinds of file
// stay, and with them their folders. So do the entries that the caller
// keeps, with the folders that hold them.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "setup/mountid.h"

// Folders below kMaxRemovalDepth levels stay.
inline constexpr int kMaxRemovalDepth = 128;

class TFolderRemoval {
public:
  // Removes entries of `base`, on the mount of `base` only, except those
  // that `kept` names by their paths relative to `base` ("data",
  // "data/notes.txt").
  explicit TFolderRemoval(std::filesystem::path base, std::set<std::string> kept = {});

  // Removes the entry `relative` of the base folder (a folder, a regular
  // file or a link; "books/gobook.zvk" names one inside a folder, which is
  // reached without following links) with everything in it. False when
  // something that is not kept stayed.
  bool Remove(const std::string& relative);
  // Whether Remove of the entry would remove anything.
  bool HasRemovable(const std::string& relative) const;
  // Whether `relative` names an entry that stays.
  bool Kept(const std::string& relative) const { return kept_.contains(relative); }
  // The mount points that removals met and left, as paths in the base
  // folder, in the order met.
  const std::vector<std::filesystem::path>& MountsLeft() const { return mountsLeft_; }
  // The files, links and emptied folders that removals could not remove
  // (no right to, or marked so that they cannot go), as paths in the base
  // folder, in the order met.
  const std::vector<std::filesystem::path>& Stuck() const { return stuck_; }

private:
  bool RemoveEntry(int parent, const std::string& name, const std::string& relative, int depth);
  bool EmptyFolder(int folder, const std::string& relative, int depth);
  bool Removable(int parent, const std::string& name, const std::string& relative, int depth) const;
  bool OnBaseMount(int parent, const std::string& name) const;
  bool Removed(int parent, const std::string& name, const std::string& relative, int flags);
  int OpenParent(const std::string& relative, std::string& name) const;

  std::filesystem::path base_;
  std::set<std::string> kept_;
  // The base folder's mount; nothing when the base cannot be read, and
  // then nothing is removed.
  std::optional<TMountId> mount_;
  std::vector<std::filesystem::path> mountsLeft_;
  std::vector<std::filesystem::path> stuck_;
};

// Removes `target` (a folder, a regular file or a link) with everything in
// it, on the mount of the folder that holds it. False when something
// stayed.
bool RemoveTree(const std::filesystem::path& target);

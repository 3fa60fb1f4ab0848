#pragma once
// A lock that one process holds at a time, in place of the system's named
// mutexes: an flock on a file. The kernel releases it when the holder ends,
// so a crashed program leaves no lock behind. A user's lock lives in the
// runtime folder; a folder's lock lives in that folder, where every process
// that uses the folder finds it, whatever login it was started from.
#include <filesystem>
#include <string_view>

#include "platform/uniquefd.h"

class InstanceLock {
public:
  // Tries to take the lock `name` in the runtime folder. Throws
  // std::runtime_error when the folder or the lock file cannot be used.
  explicit InstanceLock(std::string_view name);
  InstanceLock(std::string_view name, const std::filesystem::path& folder);

  // The lock `name` of one folder: a program started from a folder holds it
  // so that another one that works on that folder (the uninstaller) knows
  // it runs. It is the file FolderLockFile in the folder, which its holder
  // removes when it lets go. Only where the folder cannot be written (a
  // read-only install) and the file is not there is the lock taken in the
  // runtime folder instead, under the folder's device and inode, which
  // every spelling of its path shares. Throws like the constructor, with the
  // reason, when something other than a regular file stands at the file's
  // place (a folder, a link, a pipe), when the folder can be written and
  // the file still cannot be opened or locked, when the runtime folder is
  // needed and cannot be used, and when the folder cannot be read.
  static InstanceLock ForFolder(std::string_view name, const std::filesystem::path& folder);
  static std::filesystem::path FolderLockFile(std::string_view name, const std::filesystem::path& folder);
  // Whether a holder has the folder's lock `name` in its file, looked at
  // without making the file or taking the lock for longer than the look.
  static bool HeldInFolder(std::string_view name, const std::filesystem::path& folder);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  ~InstanceLock();

  // False when another holder has the lock.
  bool Owned() const { return fd_.Valid(); }

private:
  InstanceLock() = default;
  // Removes a folder's lock file and lets go of the lock.
  void Release() noexcept;

  UniqueFd fd_;
  // The lock file in the folder that the holder removes; empty for a lock
  // of the runtime folder, whose files stay.
  std::filesystem::path folderFile_;
};

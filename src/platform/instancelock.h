#pragma once
// A lock that one process of the user holds at a time, in place of the
// system's named mutexes: an flock on a file named after the mutex in the
// runtime folder. The kernel releases it when the holder ends, so a crashed
// program leaves no lock behind.
#include <filesystem>
#include <string_view>

#include "platform/uniquefd.h"

class InstanceLock {
public:
  // Tries to take the lock `name` in the runtime folder. Throws
  // std::runtime_error when the folder or the lock file cannot be used.
  explicit InstanceLock(std::string_view name);
  InstanceLock(std::string_view name, const std::filesystem::path& folder);

  // The lock `name` of one folder, in the runtime folder: a program started
  // from a folder holds it so that another one that works on that folder
  // (the uninstaller) knows it runs. The folder is known by its device and
  // inode, which every spelling of its path shares. Throws like the
  // constructor, and when the folder cannot be read.
  static InstanceLock ForFolder(std::string_view name, const std::filesystem::path& folder);

  // False when another holder has the lock.
  bool Owned() const { return fd_.Valid(); }

private:
  UniqueFd fd_;
};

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

  // False when another holder has the lock.
  bool Owned() const { return fd_.Valid(); }

private:
  UniqueFd fd_;
};

#pragma once
// Which mount a file or folder lies on: its device, and the mount's id, by
// which a bind mount of a folder of the same file system (which keeps the
// device) is told apart.
#include <filesystem>
#include <optional>

struct TMountId {
  unsigned long long Device = 0;
  // 0 where the system gives no mount ids (the device alone tells then).
  unsigned long long Mount = 0;
  bool operator==(const TMountId&) const = default;
};

// The mount of the entry `name` of the folder open as `folder` (an empty
// name: of `folder` itself), links not followed; nothing when it cannot be
// read.
std::optional<TMountId> MountIdAt(int folder, const char* name);
// The mount of `path`, links followed.
std::optional<TMountId> MountIdOf(const std::filesystem::path& path);

/*
 * Reads a file's device and mount id with statx, without triggering automounts; the id is 0 where
 * the system reports none, so comparisons then rest on the device.
 */
#include "setup/mountid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

std::optional<TMountId> Read(int folder, const char* name, int flags) {
  struct statx info {};
  if (::statx(folder, name, flags | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID, &info) != 0) return std::nullopt;
  return TMountId{makedev(info.stx_dev_major, info.stx_dev_minor),
                  (info.stx_mask & STATX_MNT_ID) ? info.stx_mnt_id : 0};
}

}  // namespace

std::optional<TMountId> MountIdAt(int folder, const char* name) {
  // An empty name adds AT_EMPTY_PATH so the open folder itself is read.
  return Read(folder, name, AT_SYMLINK_NOFOLLOW | (*name ? 0 : AT_EMPTY_PATH));
}

std::optional<TMountId> MountIdOf(const std::filesystem::path& path) { return Read(AT_FDCWD, path.c_str(), 0); }

#include "setup/setuplocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "base/installnames.h"
#include "platform/eventguard.h"

namespace {

// False when another holder has the lock; a lock that cannot be used at
// all counts as taken.
bool Take(std::string_view name, const std::filesystem::path& folder, std::optional<InstanceLock>& lock) {
  return !RunDroppingErrors([&] { lock.emplace(InstanceLock::ForFolder(name, folder)); }) || lock->Owned();
}

}  // namespace

SetupLocks::SetupLocks(const std::filesystem::path& folder) {
  if (!Take(installnames::SetupLock, folder, setup_)) state_ = TFolderLocks::SetupAtWork;
  else if (!Take(installnames::ReaderLock, folder, reader_)) state_ = TFolderLocks::ReaderRunning;
}

void SetupLocks::Release() {
  reader_.reset();
  setup_.reset();
}

bool CanWriteFolder(const std::filesystem::path& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

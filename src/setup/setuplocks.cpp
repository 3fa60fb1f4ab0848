/*
 * Takes the setup lock and, only when that lock is owned, the reader lock, recording which one is
 * held elsewhere. Any exception marks the locks unusable and keeps its message.
 */
#include "setup/setuplocks.h"

#include <stdexcept>
#include <string_view>

#include "base/installnames.h"

SetupLocks::SetupLocks(const std::filesystem::path& folder) {
  try {
    setup_.emplace(InstanceLock::ForFolder(installnames::SetupLock, folder));
    if (!setup_->Owned()) {
      state_ = TFolderLocks::SetupAtWork;
      return;
    }
    reader_.emplace(InstanceLock::ForFolder(installnames::ReaderLock, folder));
    if (!reader_->Owned()) state_ = TFolderLocks::ReaderRunning;
  } catch (const std::exception& error) {
    state_ = TFolderLocks::Unusable;
    reason_ = error.what();
  }
}

void SetupLocks::Release() {
  reader_.reset();
  setup_.reset();
}

#pragma once
// The locks that an installer or uninstaller holds on the install folder it
// works on: the setup programs' own, by which another installer or
// uninstaller learns that one is at work there, and the reader's, by which
// it learns that a reader started from the folder runs, and which keeps a
// reader from starting there meanwhile. A lock that cannot be used (the
// folder's lock file is refused, platform/instancelock.h) stops the work,
// with the reason. Letting go removes their files from the folder.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/instancelock.h"

enum class TFolderLocks {
  Taken,
  SetupAtWork,    // another installer or uninstaller holds the folder
  ReaderRunning,  // a reader started from the folder runs
  Unusable,       // a lock cannot be used: Reason() says why
};

class SetupLocks {
public:
  // Takes the setup lock, then the reader's.
  explicit SetupLocks(const std::filesystem::path& folder);

  TFolderLocks State() const { return state_; }
  // Why a lock cannot be used (UTF-8), when State is Unusable.
  const std::string& Reason() const { return reason_; }
  // Lets go of both, so that the folder can be removed.
  void Release();

private:
  std::optional<InstanceLock> setup_;
  std::optional<InstanceLock> reader_;
  TFolderLocks state_ = TFolderLocks::Taken;
  std::string reason_;
};

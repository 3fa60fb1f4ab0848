#include "setup/scratchfolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "base/scratchnames.h"
#include "setup/removetree.h"

namespace fs = std::filesystem;

namespace {

UniqueFd OpenOwnFolder(const fs::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || info.st_uid != ::geteuid()) return {};
  return fd;
}

}  // namespace

// A sweep holds the lock only for the moment it looks, and leaves the
// folder while this process lives, so the maker may wait for the lock.
TScratchFolder::TScratchFolder(const fs::path& parent, std::string_view stem) {
  std::string made = (parent / ScratchTemplate(stem)).string();
  if (!::mkdtemp(made.data())) return;
  path_ = made;
  lock_ = OpenOwnFolder(path_);
  if (!lock_.Valid()) return;
  while (::flock(lock_.Get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

TScratchFolder::~TScratchFolder() {
  if (Made()) RemoveTree(path_);
}

void TScratchFolder::SweepEnded(const fs::path& parent, std::string_view stem) {
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<pid_t> maker = ScratchMaker(it->path().filename().string(), stem, false);
    if (!maker) continue;
    const UniqueFd folder = OpenOwnFolder(it->path());
    if (folder.Valid() && ScratchMakerEnded(folder.Get(), *maker)) RemoveTree(it->path());
  }
}

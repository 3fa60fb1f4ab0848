#include "setup/scratchfolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include "base/scratchnames.h"
#include "setup/removetree.h"

namespace fs = std::filesystem;

namespace {

// How often another name is tried when the one drawn is taken.
constexpr int kNameTries = 100;

UniqueFd OpenOwnFolder(const fs::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || info.st_uid != ::geteuid()) return {};
  return fd;
}

// Six letters or digits drawn at random, as mkdtemp draws them.
std::string RandomLetters() {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 draw{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string letters(6, ' ');
  for (char& letter : letters) letter = kAlphabet[pick(draw)];
  return letters;
}

bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

// A sweep holds the lock only for the moment it looks, and leaves the
// folder while this process lives, so the maker may wait for the lock.
TScratchFolder::TScratchFolder(const fs::path& parent, std::string_view stem, mode_t mode) {
  for (int tries = 0; tries < kNameTries && !Made(); ++tries) {
    const fs::path name = parent / ScratchName(stem, ::getpid(), RandomLetters());
    if (::mkdir(name.c_str(), mode) == 0) path_ = name;
    else if (errno != EEXIST) return;
  }
  if (!Made()) return;
  lock_ = OpenOwnFolder(path_);
  if (!lock_.Valid()) return;
  while (::flock(lock_.Get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

TScratchFolder::~TScratchFolder() {
  if (Made()) RemoveTree(path_);
}

// A file system that cannot tell whether something stands at the target
// while it moves is asked first.
int TScratchFolder::MoveTo(const fs::path& target) {
  int moved = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
    if (Present(target)) return EEXIST;
    moved = ::rename(path_.c_str(), target.c_str());
  }
  if (moved != 0) return errno;
  path_.clear();
  return 0;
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

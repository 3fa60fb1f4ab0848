#include "platform/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/runtimefolder.h"

namespace fs = std::filesystem;

namespace {

// Letters, digits, "-", "_" and "." (not first) stay; every other byte
// becomes "%" and two hexadecimal digits, so that no name reaches outside
// the folder.
std::string LockFileName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string file;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || c == '-' ||
        c == '_' || (c == '.' && !file.empty())) {
      file.push_back(c);
    } else {
      file += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return file + ".lock";
}

// Whether two descriptions are of one file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Tries the lock on the open file: 0 when taken, EWOULDBLOCK when another
// holds it, else the error.
int TryLock(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// Tries before a folder's lock file counts as unusable: a holder that lets
// go removes the file, so a process that opened it just before locks a
// file that is no longer in the folder, and opens the folder's file again.
constexpr int kFolderLockTries = 8;

enum class TFolderLock { Owned, Held, ReadOnlyFolder };

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error(why); }

[[noreturn]] void RefuseNotAFile(const fs::path& file) {
  Refuse("Something other than a file stands where the lock \"" + file.string() +
         "\" goes; remove it and start again.");
}

bool CanWriteFolder(const fs::path& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The lock file of a folder, made when missing: opened for reading, which
// a lock needs no more of, so that a process of another user who may not
// write the file can still lock it; a link is not followed and a FIFO in
// its place does not block. Only a folder that cannot be written may go
// without it (a read-only install); anything else that keeps the lock from
// being taken there is refused with the reason, since a lock taken
// elsewhere would not be seen by the programs of other logins.
TFolderLock LockInFolder(const fs::path& folder, const fs::path& file, UniqueFd& owned) {
  for (int i = 0; i < kFolderLockTries; ++i) {
    struct stat standing {};
    if (::lstat(file.c_str(), &standing) == 0 && !S_ISREG(standing.st_mode)) RefuseNotAFile(file);
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
      const int error = errno;
      if (error == ELOOP) RefuseNotAFile(file);
      if (!CanWriteFolder(folder)) return TFolderLock::ReadOnlyFolder;
      Refuse("Cannot open the lock \"" + file.string() + "\". " + std::strerror(error));
    }
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) RefuseNotAFile(file);
    const int error = TryLock(fd.Get());
    if (error == EWOULDBLOCK) return TFolderLock::Held;
    if (error != 0) Refuse("Cannot take the lock \"" + file.string() + "\". " + std::strerror(error));
    struct stat named {};
    if (::lstat(file.c_str(), &named) == 0 && SameFile(opened, named)) {
      owned = std::move(fd);
      return TFolderLock::Owned;
    }
  }
  Refuse("The lock \"" + file.string() + "\" was replaced again and again; start again.");
}

}  // namespace

InstanceLock::InstanceLock(std::string_view name) : InstanceLock(name, RuntimeFolder()) {}

fs::path InstanceLock::FolderLockFile(std::string_view name, const fs::path& folder) {
  return folder / LockFileName(name);
}

InstanceLock InstanceLock::ForFolder(std::string_view name, const fs::path& folder) {
  InstanceLock lock;
  const fs::path file = FolderLockFile(name, folder);
  switch (LockInFolder(folder, file, lock.fd_)) {
    case TFolderLock::Owned: lock.folderFile_ = file; return lock;
    case TFolderLock::Held: return lock;
    case TFolderLock::ReadOnlyFolder: break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0)
    throw std::runtime_error("Cannot read the folder \"" + folder.string() + "\". " + std::strerror(errno));
  return InstanceLock(std::string(name) + "-" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino));
}

bool InstanceLock::HeldInFolder(std::string_view name, const fs::path& folder) {
  UniqueFd fd(::open(FolderLockFile(name, folder).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int result;
  do {
    result = ::flock(fd.Get(), LOCK_SH | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result != 0 && errno == EWOULDBLOCK;
}

InstanceLock::InstanceLock(std::string_view name, const fs::path& folder) {
  EnsurePrivateFolder(folder);
  fs::path file = folder / LockFileName(name);
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.Valid()) throw std::runtime_error("Cannot open the lock \"" + file.string() + "\". " + std::strerror(errno));
  const int error = TryLock(fd.Get());
  if (error == 0) {
    fd_ = std::move(fd);
  } else if (error != EWOULDBLOCK) {
    throw std::runtime_error("Cannot take the lock \"" + file.string() + "\". " + std::strerror(error));
  }
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::move(other.fd_)), folderFile_(std::move(other.folderFile_)) {
  other.folderFile_.clear();
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::move(other.fd_);
    folderFile_ = std::move(other.folderFile_);
    other.folderFile_.clear();
  }
  return *this;
}

InstanceLock::~InstanceLock() { Release(); }

// The folder's file goes only while it is still the one locked: the lock
// of a file put in its place is someone else's.
void InstanceLock::Release() noexcept {
  if (fd_.Valid() && !folderFile_.empty()) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd_.Get(), &opened) == 0 && ::lstat(folderFile_.c_str(), &named) == 0 && SameFile(opened, named))
      ::unlink(folderFile_.c_str());
  }
  fd_.Reset();
  folderFile_.clear();
}

#include "platform/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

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

}  // namespace

InstanceLock::InstanceLock(std::string_view name) : InstanceLock(name, RuntimeFolder()) {}

InstanceLock InstanceLock::ForFolder(std::string_view name, const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0)
    throw std::runtime_error("Cannot read the folder \"" + folder.string() + "\". " + std::strerror(errno));
  return InstanceLock(std::string(name) + "-" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino));
}

InstanceLock::InstanceLock(std::string_view name, const fs::path& folder) {
  EnsurePrivateFolder(folder);
  fs::path file = folder / LockFileName(name);
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.Valid()) throw std::runtime_error("Cannot open the lock \"" + file.string() + "\". " + std::strerror(errno));
  int result;
  do {
    result = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd_ = std::move(fd);
  } else if (errno != EWOULDBLOCK) {
    throw std::runtime_error("Cannot take the lock \"" + file.string() + "\". " + std::strerror(errno));
  }
}

#include "platform/runtimefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

fs::path RuntimeFolder() {
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return fs::path(dir) / "goreader";
  return fs::path("/tmp") / ("goreader-" + std::to_string(::geteuid()));
}

void EnsurePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("Cannot make the folder \"" + folder.string() + "\". " + std::strerror(errno));
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    throw std::runtime_error("Cannot read the folder \"" + folder.string() + "\". " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
    throw std::runtime_error("The folder \"" + folder.string() +
                             "\" is not a private folder of this user; remove it and start again.");
}

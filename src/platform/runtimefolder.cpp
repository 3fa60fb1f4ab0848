/*
 * Chooses the per-user runtime folder and checks it. RuntimeFolder takes XDG_RUNTIME_DIR only when
 * it is absolute and names a folder of the effective user, and otherwise builds a uid-named folder
 * under TMPDIR or /tmp. It creates nothing; EnsurePrivateFolder makes and checks a folder and
 * throws when it is not private.
 */
#include "platform/runtimefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// An absolute path named by the environment variable, or nothing.
const char* AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are treated as unset.
  return value && value[0] == '/' ? value : nullptr;
}

bool IsOwnFolder(const char* folder) {
  struct stat info {};
  return ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

fs::path RuntimeFolder() {
  if (const char* dir = AbsoluteFromEnvironment("XDG_RUNTIME_DIR"); dir && IsOwnFolder(dir))
    return fs::path(dir) / "goreader";
  const char* temp = AbsoluteFromEnvironment("TMPDIR");
  return fs::path(temp ? temp : "/tmp") / ("goreader-" + std::to_string(::geteuid()));
}

void EnsurePrivateFolder(const fs::path& folder) {
  // An existing folder is not an error; the checks below decide.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("Cannot make the folder \"" + folder.string() + "\". " + std::strerror(errno));
  struct stat info {};
  // lstat does not follow a link, so a link in the folder's place fails the S_ISDIR test.
  if (::lstat(folder.c_str(), &info) != 0)
    throw std::runtime_error("Cannot read the folder \"" + folder.string() + "\". " + std::strerror(errno));
  // Any group or other permission bit makes the folder fail.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
    throw std::runtime_error("The folder \"" + folder.string() +
                             "\" is not a private folder of this user; remove it and start again.");
}

/*
 * Finds the home folder from HOME, or failing that from this user's password database entry;
 * SetHomeWhereUnset copies that entry into HOME, so later readers of the variable agree.
 */
#include "platform/homefolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Null for both unset and empty, so every caller treats an empty HOME as missing.
const char* HomeVariable() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : nullptr;
}

}  // namespace

fs::path PasswordDatabaseHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // When sysconf gives no positive size, a 16384-byte buffer is used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

fs::path HomeFolder() {
  if (const char* home = HomeVariable()) return home;
  return PasswordDatabaseHome();
}

void SetHomeWhereUnset() {
  if (HomeVariable()) return;
  if (const fs::path home = PasswordDatabaseHome(); !home.empty()) ::setenv("HOME", home.c_str(), 1);
}

#include "setup/protectedfolders.h"

#include <cstdlib>

#include "platform/homefolder.h"

namespace fs = std::filesystem;

namespace {

fs::path Normalised(const fs::path& folder) {
  std::error_code ec;
  fs::path result = fs::weakly_canonical(folder, ec);
  if (ec) result = folder.lexically_normal();
  if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
  return result;
}

}  // namespace

bool IsProtectedFolder(const fs::path& folder) {
  const fs::path normalised = Normalised(folder);
  for (const char* fixed : {"/", "/usr", "/usr/local", "/opt", "/etc"})
    if (normalised == Normalised(fixed)) return true;
  // The home folder that HOME names and the one the password database
  // gives, where the two differ or HOME is unset.
  const char* home = std::getenv("HOME");
  if (home && *home && normalised == Normalised(home)) return true;
  const fs::path database = PasswordDatabaseHome();
  return !database.empty() && normalised == Normalised(database);
}

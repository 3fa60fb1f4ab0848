#include "setup/protectedfolders.h"

#include <cstdlib>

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
  const char* home = std::getenv("HOME");
  return home && *home && normalised == Normalised(home);
}

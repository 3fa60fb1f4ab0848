#include "pageobjects/shelf/packagefolders.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/paths.h"
#include "pageobjects/shelf/bookshell.h"

namespace fs = std::filesystem;

namespace {

std::unordered_set<std::string> ExistingNames(const fs::path& folder) {
  std::unordered_set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code status;
    if (it->is_symlink(status) && !fs::exists(it->path(), status)) continue;
    names.insert(paths::HostNameKey(it->path().filename().string()));
  }
  return names;
}

}  // namespace

bool PackageFolders::Exists(std::string_view packagePath) {
  const std::size_t cut = gbk::findLastOf(packagePath, "\\/");
  const std::string_view name = cut == std::string_view::npos ? packagePath : packagePath.substr(cut + 1);
  // A path that names a folder rather than a file is rare: asked directly.
  if (name.empty() || name == "." || name == "..") return BookPackageExists(packagePath);
  // The folder keeps its separator, so that "\x.zvk" stays absolute.
  std::string folder(cut == std::string_view::npos ? std::string_view() : packagePath.substr(0, cut + 1));
  auto [entry, added] = folders_.try_emplace(std::move(folder));
  if (added) entry->second = ExistingNames(paths::HostPath(entry->first));
  return entry->second.contains(paths::HostNameKey(gbk::toUtf8(name)));
}

/*
 * Answers whether a book's package file exists by splitting its path into folder and name, listing
 * each folder once into a cached NameIndex, and looking the name's key up there. A listing is not
 * refreshed for the life of the object.
 */
#include "pageobjects/shelf/packagefolders.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/paths.h"
#include "pageobjects/shelf/bookshell.h"

namespace fs = std::filesystem;

namespace {

void ReadFolder(const fs::path& folder, NameIndex& names) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code status;
    // A dangling link is skipped, so it counts as absent.
    if (it->is_symlink(status) && !fs::exists(it->path(), status)) continue;
    const std::string& path = it->path().native();
    names.Add(paths::HostNameKey(std::string_view(path).substr(path.rfind('/') + 1)));
  }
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
  // Only the first ask for a folder lists it. A folder that cannot be listed keeps its empty
  // index, so all its books read as absent.
  if (added) ReadFolder(paths::HostPath(entry->first), entry->second);
  return entry->second.Find(paths::HostNameKey(gbk::toUtf8(name))) >= 0;
}

#include "setup/destination.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/paths.h"
#include "base/sysutils.h"
#include "setup/protectedfolders.h"
#include "setup/setuptexts.h"

namespace fs = std::filesystem;

namespace {

// The folder that the root gains, as a drive root does.
constexpr std::string_view kDefaultSubfolder = "Lumeka/";

// Makes the folder and every missing level above it, listing each level
// that it made; false when the folder is not there at the end.
bool MakeFolders(const fs::path& folder, TMadeFolders& made) {
  std::error_code ec;
  std::vector<fs::path> missing;
  for (fs::path level = folder; level != level.parent_path() && !fs::exists(fs::symlink_status(level, ec));
       level = level.parent_path())
    missing.push_back(level);
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (fs::create_directory(*level, ec)) made.Add(*level);
    else if (ec) return false;
  }
  return fs::is_directory(folder, ec);
}

std::string WithTrailingSeparator(std::string text) {
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

}  // namespace

TMadeFolders::~TMadeFolders() {
  if (kept_) return;
  for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) ::rmdir(folder->c_str());
}

std::string NormalDestination(std::string_view destination) {
  std::string text = Trim(destination);
  if (text.empty() || text[0] != '/') return "";
  // A run of separators is one, also at the start, where "//" would
  // otherwise stay.
  text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == '/' && b == '/'; }), text.end());
  fs::path folder = fs::path(text).lexically_normal();
  if (folder == folder.root_path()) folder /= kDefaultSubfolder;
  std::string normal = folder.string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

TDestinationCheck CompleteDestination(std::string& destination, TMadeFolders& made) {
  const std::string folder = NormalDestination(destination);
  if (folder.empty()) return TDestinationCheck::NoRoot;
  if (!paths::IsSystemNamable(folder)) return TDestinationCheck::Unnamable;
  if (IsProtectedFolder(folder)) return TDestinationCheck::Protected;
  if (!MakeFolders(folder, made)) return TDestinationCheck::NotMade;
  destination = WithTrailingSeparator(folder);
  return TDestinationCheck::Ready;
}

std::string ConfirmChosenFolder(std::string& folder) {
  std::string text = Trim(folder);
  if (text.empty() || text[0] != '/') return std::string(setuptexts::NoSuchRoot);
  fs::path normal = fs::path(text).lexically_normal();
  if (!paths::IsSystemNamable(normal)) return std::string(setuptexts::FolderNameUnusable);
  if (TMadeFolders tried; !MakeFolders(normal, tried)) return std::string(setuptexts::InvalidPath);
  folder = WithTrailingSeparator(normal.string());
  return "";
}

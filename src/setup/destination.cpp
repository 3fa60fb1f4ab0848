#include "setup/destination.h"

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

bool MakeFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

std::string WithTrailingSeparator(std::string text) {
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

}  // namespace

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

TDestinationCheck CompleteDestination(std::string& destination) {
  const std::string folder = NormalDestination(destination);
  if (folder.empty()) return TDestinationCheck::NoRoot;
  if (!paths::IsSystemNamable(folder)) return TDestinationCheck::Unnamable;
  if (IsProtectedFolder(folder)) return TDestinationCheck::Protected;
  if (!MakeFolders(folder)) return TDestinationCheck::NotMade;
  destination = WithTrailingSeparator(folder);
  return TDestinationCheck::Ready;
}

std::string ConfirmChosenFolder(std::string& folder) {
  std::string text = Trim(folder);
  if (text.empty() || text[0] != '/') return std::string(setuptexts::NoSuchRoot);
  fs::path normal = fs::path(text).lexically_normal();
  if (!paths::IsSystemNamable(normal)) return std::string(setuptexts::FolderNameUnusable);
  if (!MakeFolders(normal)) return std::string(setuptexts::InvalidPath);
  folder = WithTrailingSeparator(normal.string());
  return "";
}

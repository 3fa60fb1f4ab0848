#include "viewer/systempackages.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streams.h"
#include "package/zippackage.h"

namespace {

constexpr std::string_view kSystemPackageExtension = ".dat";
constexpr std::string_view kScheme = "://";

}  // namespace

void LoadSystemMember(const std::string& Name, TMemoryStream& Stream) {
  // Cleared first so that each early return hands back an empty stream.
  Stream.Clear();
  // gbk::find keeps a trail byte from being taken for ':' or '/'.
  const std::size_t scheme = gbk::find(Name, kScheme);
  if (scheme == std::string::npos) return;
  // The package is the text before the first ':'.
  const std::string package = Name.substr(0, gbk::find(Name, ':'));
  // The package is a plain name in the system folder.
  if (package.empty() || gbk::find(package, '\\') != std::string::npos || gbk::find(package, '/') != std::string::npos)
    return;
  const std::optional<std::filesystem::path> file =
      pagefiles::InFolder(pagefiles::kSystem, package + std::string(kSystemPackageExtension), pagefiles::Use::Read);
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return;
  std::string member = Name.substr(scheme + kScheme.size());
  // Spaces are stripped before the lookup, so "a .bmp" finds the member "a.bmp".
  std::erase(member, ' ');
  TZIPPackage system(true);
  system.NameOnly = true;
  system.Open(paths::SystemPath(*file));
  system.ExtractToStream(Stream, member);
  // Rewound so the caller reads from the start.
  Stream.SetPosition(0);
}

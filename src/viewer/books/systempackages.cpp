#include "viewer/books/systempackages.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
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

// The system packages whose directories were read, each kept while its file
// stays as it was (its size and the time it was written): the reader's
// windows and pages take many pictures from one package. Only a directory
// that was read whole is kept, so that a damaged package still shows its
// message at every use.
class SystemDirectories {
public:
  // The package of the file, opened, with NameOnly set; `scratch` holds it
  // when it is not kept.
  TZIPPackage& Open(const std::filesystem::path& file, std::unique_ptr<TZIPPackage>& scratch) {
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, timeError);
    const bool stated = !sizeError && !timeError;
    Known& known = known_[file];
    if (known.package && stated && known.size == size && known.written == written) return *known.package;
    auto package = std::make_unique<TZIPPackage>(true);
    package->NameOnly = true;
    package->Open(paths::SystemPath(file));
    if (!stated || package->EntriesRead() == 0) {
      known_.erase(file);
      scratch = std::move(package);
      return *scratch;
    }
    known = {size, written, std::move(package)};
    return *known.package;
  }

private:
  struct Known {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    std::unique_ptr<TZIPPackage> package;
  };
  std::map<std::filesystem::path, Known> known_;
};

}  // namespace

bool IsSystemMemberName(std::string_view Name) {
  return gbk::startsWithNoCase(Name, "SYS") && gbk::contains(Name, kScheme);
}

bool IsSystemFolderPath(std::string_view Path) { return Path.starts_with("SYSTEM\\"); }

std::optional<std::filesystem::path> SystemPackageFile(const std::string& Name) {
  if (gbk::find(Name, kScheme) == std::string::npos) return std::nullopt;
  const std::string package = Name.substr(0, gbk::find(Name, ':'));
  // The package is a plain name in the system folder.
  if (package.empty() || gbk::find(package, '\\') != std::string::npos || gbk::find(package, '/') != std::string::npos)
    return std::nullopt;
  return pagefiles::InFolder(pagefiles::kSystem, package + std::string(kSystemPackageExtension), pagefiles::Use::Read);
}

PageRights LoadSystemMember(const std::string& Name, TMemoryStream& Stream) {
  Stream.Clear();
  const std::optional<std::filesystem::path> file = SystemPackageFile(Name);
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return PageRights::None();
  std::string member = Name.substr(gbk::find(Name, kScheme) + kScheme.size());
  std::erase(member, ' ');
  static SystemDirectories directories;
  std::unique_ptr<TZIPPackage> scratch;
  directories.Open(*file, scratch).ExtractToStream(Stream, member);
  Stream.SetPosition(0);
  return PageRights::OfMember(paths::SystemPath(*file));
}

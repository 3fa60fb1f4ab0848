#include "base/pagefiles.h"

#include <algorithm>
#include <system_error>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/paths.h"
#include "base/recordfiles.h"
#include "base/shelvedpackages.h"

namespace fs = std::filesystem;

namespace pagefiles {
namespace {

// `name` without `prefix` in front (any case, either slash), or nothing.
std::optional<std::string_view> After(std::string_view name, std::string_view prefix) {
  const std::string slashed = gbk::replaceChar(name, '/', '\\');
  const std::string wanted = gbk::replaceChar(prefix, '/', '\\');
  if (slashed.size() < wanted.size() || !gbk::equalsNoCase(std::string_view(slashed).substr(0, wanted.size()), wanted))
    return std::nullopt;
  return name.substr(wanted.size());
}

bool IsRecordStoreFileAt(const fs::path& target, const fs::path& dataFolder) {
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(target.parent_path(), ec);
  return !ec && folder == dataFolder && recordfiles::IsStoreName(paths::SystemPath(target.filename()));
}

// Whether a page may write or delete the host file `target`.
bool Writable(const fs::path& target) {
  if (paths::IsReadersOwn(target) || IsRecordStoreFile(target) || shelvedpackages::IsShelved(target)) return false;
  // The reader's own names are refused in data\ too, so that no program or
  // package of that name is planted there; a link counts as what it leads
  // to, even when that is not there yet.
  std::error_code ec;
  fs::path real = fs::weakly_canonical(target, ec);
  if (ec) real = target;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path led = fs::read_symlink(target, ec);
    if (!ec) real = led.is_absolute() ? led : target.parent_path() / led;
    if (IsRecordStoreFile(real)) return false;
  }
  return !paths::IsReadersOwnName(paths::SystemPath(target.filename())) &&
         !paths::IsReadersOwnName(paths::SystemPath(real.filename()));
}

// A name resolved for a page: its folders are looked up part by part, and a
// name to write is looked up again for what it is and where it leads. Each
// look-up is charged to the page's work where it happens, whatever verb
// asked for it (base/limits/workaccount.h).
std::optional<fs::path> Resolved(std::string_view name, std::string_view folder, Use use) {
  if (!limits::Charge(use == Use::Write ? 2 * limits::kFileLookupSteps : limits::kFileLookupSteps)) return std::nullopt;
  std::optional<fs::path> target = paths::ResolveInside(name, folder);
  if (target && use == Use::Write && !Writable(*target)) return std::nullopt;
  return target;
}

}  // namespace

std::optional<fs::path> InFolder(std::string_view folder, std::string_view name, Use use) {
  return Resolved(name, folder, use);
}

std::optional<fs::path> FolderIn(std::string_view folder, std::string_view name, Use use) {
  if (!name.empty()) return Resolved(name, folder, use);
  // The folder itself is looked up as any name below it is.
  if (use != Use::Read || !limits::Charge(limits::kFileLookupSteps)) return std::nullopt;
  return paths::HostPath(folder);
}

std::optional<fs::path> InDataOrSystem(std::string_view name, Use use) {
  const std::size_t cut = std::min(gbk::find(name, '\\'), gbk::find(name, '/'));
  if (cut == std::string_view::npos) return std::nullopt;
  const std::string_view head = name.substr(0, cut);
  for (std::string_view folder : {kData, kSystem})
    if (gbk::equalsNoCase(head, folder)) return InFolder(folder, name.substr(cut + 1), use);
  return std::nullopt;
}

std::optional<fs::path> RecordFile(std::string_view name, Use use) {
  const std::string data = std::string(kData) + "\\";
  if (std::optional<std::string_view> inside = After(name, paths::AppDir())) {
    // A full name must lead into data\.
    std::optional<std::string_view> record = After(*inside, data);
    return record ? InFolder(kData, *record, use) : std::nullopt;
  }
  return InFolder(kData, After(name, data).value_or(name), use);
}

std::optional<fs::path> Opened(std::string_view name) { return Resolved(RelativeToInstallFolder(name), "", Use::Read); }

std::string_view RelativeToInstallFolder(std::string_view name) { return After(name, paths::AppDir()).value_or(name); }

std::optional<fs::path> ShelfFile() { return paths::ResolveInside(installnames::ShelfFile, kSystem); }

bool IsRecordStoreFile(const fs::path& target) {
  std::error_code ec;
  const fs::path dataFolder = fs::weakly_canonical(paths::HostPath(kData), ec);
  if (ec) return false;
  if (IsRecordStoreFileAt(target, dataFolder)) return true;
  const fs::path real = fs::weakly_canonical(target, ec);
  return !ec && IsRecordStoreFileAt(real, dataFolder);
}

}  // namespace pagefiles

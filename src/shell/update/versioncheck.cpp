#include "shell/update/versioncheck.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "package/zippackage.h"

namespace {

constexpr std::size_t kKeywordSize = 7;  // "VERSION"

}  // namespace

double InstalledVersion(const std::string& ExeDir, const std::string& Name) {
  if (gbk::upper(Name) == "MAIN") return installnames::ReaderVersion;
  const std::string package = ExeDir + installnames::SystemFile(Name);
  std::error_code ec;
  if (!std::filesystem::exists(paths::HostPath(package), ec)) return -1;
  TZIPPackage zip(true);
  // An unreadable package keeps version 0 and shows the container's message.
  zip.Open(package);
  return zip.Trailer.Version;
}

std::string CheckVersions(const std::string& ExeDir, const std::string& Text) {
  std::string rest = Trim(Text.size() > kKeywordSize ? Text.substr(kKeywordSize) : std::string());
  std::string outdated;
  for (std::size_t end = rest.find(';'); end != std::string::npos; end = rest.find(';')) {
    const std::string entry = rest.substr(0, end);
    rest.erase(0, end + 1);
    const std::size_t open = entry.find('(');
    const std::string name = entry.substr(0, open);
    // A package is looked up in system\ only: a name that would reach
    // another file (a device, a pipe) is never opened, and never updated.
    if (gbk::upper(name) != "MAIN" && !paths::IsBareFileName(name)) continue;
    std::string source;
    if (open != std::string::npos) {
      const std::size_t close = entry.find(')', open);
      source = entry.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    const std::size_t star = entry.find('*');
    double demanded = 0;
    if (star == std::string::npos || !TryStrToFloat(Trim(entry.substr(star + 1)), demanded)) demanded = 0;
    // Both sides are compared as single-precision numbers.
    if (static_cast<float>(InstalledVersion(ExeDir, name)) < static_cast<float>(demanded))
      outdated += name + "(" + source + ");";
  }
  return outdated;
}

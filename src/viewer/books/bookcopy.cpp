#include "viewer/books/bookcopy.h"

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/sysutils.h"

namespace {

// A book whose name is taken is kept as name(2).zvk, name(3).zvk ... up to
// this many names.
constexpr int kBookNameVariants = 1000;
constexpr std::size_t kExtensionLength = 4;  // ".zvk"

}  // namespace

bool FitsHostName(const std::string& name) { return gbk::toUtf8(name).size() <= kLongestHostName; }

CopiedBook CopyBookToData(const std::filesystem::path& received, const std::string& name) {
  paths::EnsureFolder("data");
  const std::string stem = name.substr(0, name.size() - kExtensionLength);
  const std::string extension = name.substr(stem.size());
  CopiedBook::Failure why = CopiedBook::NoFreeName;
  for (int n = 1; n <= kBookNameVariants; ++n) {
    std::string candidate = n == 1 ? name : stem + "(" + IntToStr(n) + ")" + extension;
    if (!FitsHostName(candidate)) {
      why = CopiedBook::NameTooLong;
      continue;
    }
    std::optional<std::filesystem::path> file = pagefiles::InFolder(pagefiles::kData, candidate, pagefiles::Use::Write);
    if (!file || !CreateFileExclusive(*file)) continue;
    std::error_code ec;
    std::filesystem::copy_file(received, *file, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      std::filesystem::remove(*file, ec);
      return {std::nullopt, CopiedBook::NotSaved};
    }
    return {std::move(candidate), CopiedBook::None};
  }
  return {std::nullopt, why};
}

#include "viewer/books/bookcopy.h"

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"

namespace {

// A book whose name is taken is kept as name(2).zvk, name(3).zvk ... up to
// this many names.
constexpr int kBookNameVariants = 1000;
constexpr std::size_t kExtensionLength = 4;  // ".zvk"
// What the scratch files of the copies are named after in data\: no book's
// name, so that no shelf takes one for a book.
constexpr std::string_view kScratchOf = "fetched-book";
constexpr mode_t kBookMode = 0644;

}  // namespace

bool FitsHostName(const std::string& name) { return gbk::toUtf8(name).size() <= kLongestHostName; }

// The book is written under a scratch name in data\ and renamed to its name
// only once whole, never over a file that stands there: a reader killed
// during the copy leaves no book file, only its scratch file, which the
// next copy removes (those of copies still at work stay).
CopiedBook CopyBookToData(const std::filesystem::path& received, const std::string& name) {
  paths::EnsureFolder("data");
  const std::optional<std::filesystem::path> scratchOf =
      pagefiles::InFolder(pagefiles::kData, kScratchOf, pagefiles::Use::Write);
  if (!scratchOf) return {std::nullopt, CopiedBook::NotSaved};
  RemoveReplacingScratch(*scratchOf);
  const std::string stem = name.substr(0, name.size() - kExtensionLength);
  const std::string extension = name.substr(stem.size());
  try {
    ReplacingFile scratch(*scratchOf);
    std::error_code ec;
    std::filesystem::copy_file(received, scratch.ScratchPath(), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return {std::nullopt, CopiedBook::NotSaved};
    CopiedBook::Failure why = CopiedBook::NoFreeName;
    for (int n = 1; n <= kBookNameVariants; ++n) {
      std::string candidate = n == 1 ? name : stem + "(" + IntToStr(n) + ")" + extension;
      if (!FitsHostName(candidate)) {
        why = CopiedBook::NameTooLong;
        continue;
      }
      std::optional<std::filesystem::path> file =
          pagefiles::InFolder(pagefiles::kData, candidate, pagefiles::Use::Write);
      if (file && scratch.CommitNew(kBookMode, *file)) return {std::move(candidate), CopiedBook::None};
    }
    return {std::nullopt, why};
  } catch (const EStreamError&) {
    return {std::nullopt, CopiedBook::NotSaved};
  }
}

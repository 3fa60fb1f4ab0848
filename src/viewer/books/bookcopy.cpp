#include "viewer/books/bookcopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/scratchnames.h"
#include "base/shelvedpackages.h"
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

// The other names in data\ of a dead copy's scratch file are the book it
// had put in place; those that the shelf does not list go, as a book that
// the shelf did not take goes.
void TakeBackUnlisted(const std::filesystem::path& scratch, const struct stat& status) {
  if (status.st_nlink < 2) return;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(scratch.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    struct stat named {};
    if (it->path() == scratch || ::lstat(it->path().c_str(), &named) != 0) continue;
    if (S_ISREG(named.st_mode) && named.st_dev == status.st_dev && named.st_ino == status.st_ino &&
        !shelvedpackages::IsShelved(it->path()))
      ::unlink(it->path().c_str());
  }
}

std::optional<std::filesystem::path> ScratchOf() {
  return pagefiles::InFolder(pagefiles::kData, kScratchOf, pagefiles::Use::Write);
}

}  // namespace

// The second name takes the place of a scratch file made for its name.
// The package is locked, as a copy's scratch file is, unless a copy still
// at work holds it already; the sweep takes only what no live process
// locks and made.
LeavingBook::LeavingBook(const std::filesystem::path& package) {
  const std::optional<std::filesystem::path> scratchOf = ScratchOf();
  std::error_code ec;
  if (!scratchOf || !std::filesystem::equivalent(package.parent_path(), scratchOf->parent_path(), ec)) return;
  fd_ = ::open(package.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat opened {};
  // The sweep takes back regular files only.
  if (fd_ < 0 || ::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  ::flock(fd_, LOCK_EX | LOCK_NB);
  std::string name =
      (scratchOf->parent_path() / ScratchTemplate(ReplacingScratchStem(scratchOf->filename().string()))).string();
  const int made = ::mkstemp(name.data());
  if (made < 0) return;
  ::close(made);
  ::unlink(name.c_str());
  if (::link(package.c_str(), name.c_str()) == 0) held_ = std::move(name);
}

LeavingBook::~LeavingBook() {
  if (!held_.empty()) ::unlink(held_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

bool FitsHostName(const std::string& name) { return gbk::toUtf8(name).size() <= kLongestHostName; }

void SweepDeadCopies() {
  if (const std::optional<std::filesystem::path> scratchOf = ScratchOf())
    RemoveReplacingScratch(*scratchOf, TakeBackUnlisted);
}

// The book is written under a scratch name in data\ and linked to its name
// only once whole, never over a file that stands there; the scratch name
// goes once the shelf has taken the book (or it was deleted). A reader
// killed during the copy leaves no book file, only its scratch file, and
// one killed before the shelf took the book leaves the book with it: the
// next sweep removes both.
CopiedBook CopyBookToData(const std::filesystem::path& received, const std::string& name) {
  paths::EnsureFolder("data");
  SweepDeadCopies();
  const std::optional<std::filesystem::path> scratchOf = ScratchOf();
  if (!scratchOf) return {std::nullopt, CopiedBook::NotSaved};
  const std::string stem = name.substr(0, name.size() - kExtensionLength);
  const std::string extension = name.substr(stem.size());
  try {
    auto scratch = std::make_unique<ReplacingFile>(*scratchOf);
    std::error_code ec;
    std::filesystem::copy_file(received, scratch->ScratchPath(), std::filesystem::copy_options::overwrite_existing, ec);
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
      if (file && scratch->LinkNew(kBookMode, *file))
        return {std::move(candidate), CopiedBook::None, std::move(scratch)};
    }
    return {std::nullopt, why};
  } catch (const EStreamError&) {
    return {std::nullopt, CopiedBook::NotSaved};
  }
}

/*
 * Keeps one opened package, known by its name, size and write time, and serves its members' bytes.
 * ReadMember goes through Book, then reuses the inflated bytes kept for the current work account,
 * charging that account before any inflating; Forget drops the kept bytes whenever the book or the
 * account changes.
 */
#include "viewer/books/bookdirectory.h"

#include <algorithm>
#include <system_error>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/paths.h"
#include "base/streams.h"
#include "package/zippackage.h"
#include "script/values/workmeter.h"

BookDirectory::BookDirectory() = default;
BookDirectory::~BookDirectory() = default;

TZIPPackage* BookDirectory::Book(const std::string& archiveName) {
  if (archiveName.empty()) return nullptr;
  namespace fs = std::filesystem;
  const fs::path file = paths::HostPath(archiveName);
  std::error_code ec;
  // Any failure to read the file's type, size or time gives nullptr and leaves the package held
  // before untouched.
  if (!fs::is_regular_file(file, ec)) return nullptr;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return nullptr;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return nullptr;
  if (!book_ || name_ != archiveName || size_ != size || written_ != written) {
    auto book = std::make_unique<TZIPPackage>(true);
    book->Open(archiveName);
    book_ = std::move(book);
    // Kept bytes are keyed by entry index, which only has meaning in the package they came from.
    Forget();
    name_ = archiveName;
    size_ = size;
    written_ = written;
  }
  return book_.get();
}

bool BookDirectory::ReadMember(const std::string& archiveName, const std::string& member, TMemoryStream& stream) {
  TZIPPackage* book = Book(archiveName);
  const int index = book ? book->IndexOf(member) : -1;
  if (index < 0) return false;
  stream.Clear();
  limits::WorkAccount* work = limits::Current();
  // With no account, or one that has expired or differs, the old bytes go; without an account
  // nothing is kept, as the check below needs `work`.
  if (!work || keptFor_.lock().get() != work) {
    Forget();
    keptFor_ = work ? work->weak_from_this() : std::weak_ptr<limits::WorkAccount>();
  }
  if (auto known = kept_.find(index); known != kept_.end()) {
    stream.WriteString(known->second);
    stream.SetPosition(0);
    return true;
  }
  // Charged before the work, so that work that cannot pay inflates nothing.
  const std::int64_t size = std::max<std::int64_t>(book->Entries()[static_cast<std::size_t>(index)].OrigSize, 0);
  script::ChargeCounted(static_cast<std::uint64_t>(size), size / limits::kInflatedBytesPerStep);
  book->ExtractToStream(stream, member);
  stream.SetPosition(0);
  const auto inflated = static_cast<std::int64_t>(stream.Bytes().size());
  // Over budget the member is still returned, only not kept: with 60 MiB kept, a 5 MiB member
  // would pass 64 MiB.
  if (work && inflated > 0 && keptBytes_ + inflated <= kMaxKeptBytes) {
    kept_.emplace(index, stream.Bytes());
    keptBytes_ += inflated;
  }
  return true;
}

void BookDirectory::Forget() {
  kept_.clear();
  keptBytes_ = 0;
}

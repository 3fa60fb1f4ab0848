#include "viewer/books/bookdirectory.h"

#include <system_error>

#include "base/paths.h"
#include "package/zippackage.h"

BookDirectory::BookDirectory() = default;
BookDirectory::~BookDirectory() = default;

TZIPPackage* BookDirectory::Book(const std::string& archiveName) {
  if (archiveName.empty()) return nullptr;
  namespace fs = std::filesystem;
  const fs::path file = paths::HostPath(archiveName);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return nullptr;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return nullptr;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return nullptr;
  if (!book_ || name_ != archiveName || size_ != size || written_ != written) {
    auto book = std::make_unique<TZIPPackage>(true);
    book->Open(archiveName);
    book_ = std::move(book);
    name_ = archiveName;
    size_ = size;
    written_ = written;
  }
  return book_.get();
}

#include "base/shelvedpackages.h"

#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"

namespace fs = std::filesystem;

namespace {

// A book line of the shelf file, as the shelf writes it (one book a line):
// "F" title;issue date;download time;author;kind;package path;book id;
constexpr char kBookMark = 'F';
constexpr int kPathField = 5;

// What tells one state of a file from another: which file stands at the
// path, its size and the times of its last changes.
struct FileStamp {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileStamp& other) const {
    auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return path == other.path && device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
  }
};

std::optional<FileStamp> StampOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{file.native(), status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> IdOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return FileId{status.st_dev, status.st_ino};
}

// The key of the path a file has: a listed package whose file is gone
// still holds its name, and the path rule takes names that differ only in
// case for the same file.
std::string PathKey(const fs::path& file) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(file, ec);
  return paths::HostNameKey((ec ? file : real).native());
}

std::string_view Field(std::string_view record, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t end = gbk::find(record, ';', start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  const std::size_t end = gbk::find(record, ';', start);
  return end == std::string_view::npos ? std::string_view() : record.substr(start, end - start);
}

// The listed packages of one state of the shelf file: the files they are
// and the keys of the paths they have.
struct Listing {
  std::optional<FileStamp> stamp;
  std::set<FileId> files;
  std::set<std::string> paths;

  void Read(const fs::path& shelfFile) {
    std::string bytes;
    try {
      bytes = ReadFileBytes(shelfFile);
    } catch (const EStreamError&) {
      return;  // a shelf that cannot be read lists nothing
    }
    ForEachLine(bytes, [this](std::string_view line) {
      const std::string plain = DecodeShelfLine(line);
      if (plain.empty() || plain[0] != kBookMark) return;
      const std::string_view path = Field(std::string_view(plain).substr(1), kPathField);
      if (path.empty()) return;
      const fs::path package = paths::HostPath(path);
      if (std::optional<FileId> id = IdOf(package)) files.insert(*id);
      paths.insert(PathKey(package));
    });
  }
};

const Listing& CurrentListing() {
  static Listing listing;
  std::optional<fs::path> shelfFile = paths::ResolveInside(installnames::ShelfFile, "system");
  std::optional<FileStamp> stamp = shelfFile ? StampOf(*shelfFile) : std::nullopt;
  if (stamp != listing.stamp || !stamp) {
    listing = Listing{stamp, {}, {}};
    if (stamp) listing.Read(*shelfFile);
  }
  return listing;
}

}  // namespace

namespace shelvedpackages {

bool IsShelved(const fs::path& target) {
  const Listing& listing = CurrentListing();
  if (listing.paths.empty()) return false;
  if (std::optional<FileId> id = IdOf(target); id && listing.files.contains(*id)) return true;
  return listing.paths.contains(PathKey(target));
}

}  // namespace shelvedpackages

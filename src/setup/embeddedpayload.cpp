#include "setup/embeddedpayload.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <optional>

#include "base/paths.h"
#include "base/scratchnames.h"
#include "base/streams.h"
#include "platform/uniquefd.h"
#include "setup/removetree.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kTailSize = kPayloadLengthDigits + static_cast<std::int64_t>(kPayloadMark.size());

// The package bytes that `program` carries; nothing when its tail is
// missing or names more bytes than the file holds before it.
std::optional<std::string> CarriedPackage(const fs::path& program) {
  TFileStream file(program, FileMode::OpenRead);
  const std::int64_t size = file.Size();
  if (size < kTailSize) return std::nullopt;
  std::string tail(static_cast<std::size_t>(kTailSize), '\0');
  file.Seek(size - kTailSize, SeekOrigin::Begin);
  file.ReadBuffer(tail.data(), kTailSize);
  if (std::string_view(tail).substr(kPayloadLengthDigits) != kPayloadMark) return std::nullopt;
  std::int64_t length = 0;
  const char* digits = tail.data();
  auto [end, error] = std::from_chars(digits, digits + kPayloadLengthDigits, length);
  if (error != std::errc() || end != digits + kPayloadLengthDigits || length <= 0 || length > size - kTailSize)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  file.Seek(size - kTailSize - length, SeekOrigin::Begin);
  file.ReadBuffer(bytes.data(), length);
  return bytes;
}

// Opens a copy folder and takes its lock, which the installer that made it
// holds while the folder is in use; nothing when the folder is another's
// (a link, another user's, or held).
UniqueFd LockCopyFolder(const fs::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || info.st_uid != ::geteuid() ||
      ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
    return {};
  return fd;
}

// Removes the copy folders that installers killed before they removed them
// left in the temporary folder. A folder whose installer runs stays, also
// in the moment between its making and its lock.
void SweepOldCopies(const fs::path& temp) {
  std::error_code ec;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<pid_t> maker = ScratchMaker(it->path().filename().string(), kPayloadFolderPrefix, false);
    if (!maker) continue;
    UniqueFd folder(::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (folder.Valid() && ::fstat(folder.Get(), &info) == 0 && info.st_uid == ::geteuid() &&
        ScratchMakerEnded(folder.Get(), *maker))
      RemoveTree(it->path());
  }
}

}  // namespace

TEmbeddedPayload::TEmbeddedPayload(const fs::path& program) {
  std::optional<std::string> bytes;
  try {
    bytes = CarriedPackage(program);
  } catch (const std::exception&) {
  }
  if (!bytes) return;
  // From here on a failure is the temporary folder's: it is missing, not
  // writable or full.
  state_ = TPayloadState::NoTempSpace;
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return;
  SweepOldCopies(temp);
  std::string made = (temp / ScratchTemplate(kPayloadFolderPrefix)).string();
  if (!::mkdtemp(made.data())) return;
  const fs::path folder = made;
  {
    UniqueFd held = LockCopyFolder(folder);
    try {
      const fs::path copy = folder / "installer.zvk";
      WriteFileBytes(copy, *bytes);
      package_ = std::make_unique<TPackagePayload>(paths::SystemPath(copy), true);
    } catch (const std::exception&) {
    }
  }
  RemoveTree(folder);
  if (!package_) return;
  state_ = package_->Ready() ? TPayloadState::Ready : TPayloadState::Missing;
}

void TEmbeddedPayload::Write(std::string_view target, const fs::path& file) {
  if (!Ready()) throw EStreamError("The installer carries no payload.");
  package_->Write(target, file);
}

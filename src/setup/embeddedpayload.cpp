#include "setup/embeddedpayload.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "base/paths.h"
#include "base/streams.h"
#include "setup/scratchfolder.h"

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
  // Copies that killed installers left are swept; one whose installer
  // runs stays.
  TScratchFolder::SweepEnded(temp, kPayloadFolderPrefix);
  {
    TScratchFolder folder(temp, kPayloadFolderPrefix);
    if (!folder.Made()) return;
    try {
      const fs::path copy = folder.Path() / "installer.zvk";
      WriteFileBytes(copy, *bytes);
      package_ = std::make_unique<TPackagePayload>(paths::SystemPath(copy), true);
    } catch (const std::exception&) {
    }
  }
  if (!package_) return;
  state_ = package_->Ready() ? TPayloadState::Ready : TPayloadState::Missing;
}

void TEmbeddedPayload::Write(std::string_view target, const fs::path& file) {
  if (!Ready()) throw EStreamError("The installer carries no payload.");
  package_->Write(target, file);
}

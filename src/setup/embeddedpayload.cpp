#include "setup/embeddedpayload.h"

#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <optional>

#include "base/paths.h"
#include "base/streams.h"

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
  // A program that cannot be read, or a temporary folder that cannot be
  // made, leaves the payload not ready.
  try {
    std::optional<std::string> bytes = CarriedPackage(program);
    if (!bytes) return;
    std::string folder = (fs::temp_directory_path() / "goreader-setup-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return;
    folder_ = folder;
    const fs::path copy = folder_ / "installer.zvk";
    WriteFileBytes(copy, *bytes);
    package_ = std::make_unique<TPackagePayload>(paths::SystemPath(copy));
  } catch (const std::exception&) {
  }
}

TEmbeddedPayload::~TEmbeddedPayload() {
  package_.reset();
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

void TEmbeddedPayload::Write(std::string_view target, const fs::path& file) {
  if (!package_) throw EStreamError("The installer carries no payload.");
  package_->Write(target, file);
}

#include "platform/picturesides.h"

#include <algorithm>
#include <cstdlib>

#include "base/limits/pagelimits.h"
#include "platform/bitmap.h"

namespace {

std::uint32_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// Little-endian and big-endian whole numbers of 2 and 4 bytes at `at`; the
// caller has checked that the bytes are there.
std::uint32_t le16(std::string_view b, std::size_t at) { return byteAt(b, at) | byteAt(b, at + 1) << 8; }
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
std::uint32_t be16(std::string_view b, std::size_t at) { return byteAt(b, at) << 8 | byteAt(b, at + 1); }
std::uint32_t be32(std::string_view b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

std::optional<PictureSides> sides(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return PictureSides{width, height};
}

// The file header (14 bytes), then the information header: 12 bytes with
// sides of 16 bits, or a longer one with signed sides of 32 bits, a
// negative height meaning rows from the top.
std::optional<PictureSides> bmpSides(std::string_view b) {
  if (b.size() < 26) return std::nullopt;
  const std::uint32_t header = le32(b, 14);
  if (header == 12) return sides(le16(b, 18), le16(b, 20));
  if (header < 16) return std::nullopt;
  const std::int64_t width = static_cast<std::int32_t>(le32(b, 18));
  const std::int64_t height = static_cast<std::int32_t>(le32(b, 22));
  return sides(width, std::abs(height));
}

// The signature, then the IHDR chunk: its length, its name, width and
// height.
std::optional<PictureSides> pngSides(std::string_view b) {
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return sides(be32(b, 16), be32(b, 20));
}

// The first frame header (SOF0 to SOF15 but DHT, JPG and DAC), found by
// stepping over the segments before it.
std::optional<PictureSides> jpegSides(std::string_view b) {
  std::size_t at = 2;
  while (at + 1 < b.size()) {
    if (byteAt(b, at) != 0xFF) return std::nullopt;
    const std::uint32_t marker = byteAt(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA || at + 4 > b.size()) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return sides(be16(b, at + 7), be16(b, at + 5));
    }
    at += 2 + be16(b, at + 2);
  }
  return std::nullopt;
}

// The logical screen; a side it leaves at 0 comes from the first image's
// extent, as readers take it.
std::optional<PictureSides> gifSides(std::string_view b) {
  if (b.size() < 13) return std::nullopt;
  std::int64_t width = le16(b, 6), height = le16(b, 8);
  if (width > 0 && height > 0) return sides(width, height);
  std::size_t at = 13;
  if (byteAt(b, 10) & 0x80) at += 3u << ((byteAt(b, 10) & 7) + 1);
  while (at < b.size()) {
    const std::uint32_t block = byteAt(b, at);
    if (block == 0x2C) {
      if (at + 9 > b.size()) return std::nullopt;
      if (width == 0) width = le16(b, at + 1) + le16(b, at + 5);
      if (height == 0) height = le16(b, at + 3) + le16(b, at + 7);
      return sides(width, height);
    }
    if (block != 0x21 || at + 2 > b.size()) return std::nullopt;
    at += 2;  // introducer and label, then sub-blocks up to an empty one
    while (at < b.size() && byteAt(b, at) != 0) at += 1 + byteAt(b, at);
    ++at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSides> DeclaredSides(std::string_view bytes) {
  if (bytes.starts_with("BM")) return bmpSides(bytes);
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return pngSides(bytes);
  if (bytes.starts_with("\xFF\xD8\xFF")) return jpegSides(bytes);
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return gifSides(bytes);
  return std::nullopt;
}

bool PictureFits(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  return width <= limits::kBitmapSide && height <= limits::kBitmapSide &&
         width * height <= std::min(maxPixels, limits::kBitmapPixels);
}

/*
 * Writes integers as little-endian bytes into a memory stream. On top of that it builds the
 * 64-bit-size stream block and the 32-bit-length string block.
 */
#include "base/streamblocks.h"

#include <array>
#include <limits>

namespace {

template <typename Int>
void writeLittleEndian(TMemoryStream& target, Int value) {
  using Unsigned = std::make_unsigned_t<Int>;
  // Shifting the unsigned copy keeps a negative value's bits. As int32, -1 writes FF FF FF FF and
  // 0x01020304 writes 04 03 02 01.
  auto bits = static_cast<Unsigned>(value);
  std::array<unsigned char, sizeof(Int)> bytes{};
  for (auto& b : bytes) {
    b = static_cast<unsigned char>(bits & 0xFF);
    bits = static_cast<Unsigned>(bits >> 8);
  }
  target.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

void WriteStreamInt32(TMemoryStream& target, std::int32_t value) { writeLittleEndian(target, value); }

void WriteStreamInt64(TMemoryStream& target, std::int64_t value) { writeLittleEndian(target, value); }

void AppendStreamWithSize(TMemoryStream& target, TStream& source) {
  constexpr std::int64_t kPiece = 20480;
  std::int64_t size = source.Size();
  WriteStreamInt64(target, size);
  // An empty source is neither rewound nor read.
  if (size == 0) return;
  source.SetPosition(0);
  std::array<char, kPiece> buffer;
  for (;;) {
    std::int64_t got = source.Read(buffer.data(), kPiece);
    // The first read that yields nothing ends the copy, so the block ends where the source does.
    if (got <= 0) break;
    target.WriteBuffer(buffer.data(), got);
  }
}

void AppendStringWithLength(TMemoryStream& target, std::string_view text) {
  // The check comes before the cast, which would otherwise wrap the length.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EStreamError("Text too long for a string block");
  WriteStreamInt32(target, static_cast<std::int32_t>(text.size()));
  target.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

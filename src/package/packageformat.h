#pragma once
// The package file format. All integers are little-endian signed 32-bit.
//
//   members      from offset 0: one zlib stream per member, back to back
//   directory    at DirOffset: one zlib stream of Count * 528 entry bytes
//   reserved     512 bytes of 0x45, only when Version > 2
//   trailer      the last 144 bytes
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace package {

constexpr std::int64_t kTrailerSize = 144;
constexpr std::int64_t kEntrySize = 528;
constexpr std::int64_t kReservedSize = 512;
constexpr char kReservedByte = 0x45;
constexpr std::size_t kLabelSize = 128;
constexpr std::size_t kMaxNameLength = 255;
// The smallest zlib stream (an empty member): header, an empty block, check
// value. Every member takes at least this much of the member area.
constexpr std::int64_t kMinMemberSize = 8;
// Deflate cannot inflate to more than 1032 bytes per compressed byte; a
// size claimed beyond that is damage, found before anything is allocated.
constexpr std::int64_t kMaxInflateRatio = 1032;

// Size of the reserved block of a package of this version.
constexpr std::int64_t ReservedSize(std::int32_t version) { return version > 2 ? kReservedSize : 0; }

}  // namespace package

// The 144-byte trailer at the end of every package.
struct TPackageTrailer {
  std::int32_t Count = 0;
  std::int32_t Version = 0;
  std::int32_t DirSize = 0;
  std::int32_t DirOffset = 0;
  // GBK text padded with zero bytes; a label only when it begins with "VR:"
  // or "IX:".
  std::array<char, package::kLabelSize> Label{};

  std::string Encode() const;
  // `bytes` holds exactly kTrailerSize bytes.
  static TPackageTrailer Decode(std::string_view bytes);
};

// One 528-byte directory entry.
struct TPackageEntry {
  std::string Name;          // GBK, up to 255 bytes; "\" separates folder parts
  std::string SourceFolder;  // kept in the file, never used when reading
  std::int32_t OrigSize = 0;
  std::int32_t CompSize = 0;
  std::int32_t Offset = 0;
  std::uint8_t Kind = 2;  // 2 in every package written so far

  // Throws std::length_error when a name does not fit its 255 bytes.
  std::string Encode() const;
  // `bytes` holds exactly kEntrySize bytes.
  static TPackageEntry Decode(std::string_view bytes);
};

/*
 * Converts the trailer and the directory entries to their fixed byte layouts and back, using
 * little-endian 32-bit helpers and a 256-byte string slot with a one-byte length. Encode starts
 * from a zero-filled buffer, so unused slot bytes and label padding come out as zero bytes. Decode
 * reads fixed offsets and checks nothing; sanity checks are left to the reader.
 */
#include "package/packageformat.h"

#include <cstring>
#include <stdexcept>

namespace {

void putInt32(std::string& out, std::size_t at, std::int32_t value) {
  // A negative value is written as its two's-complement bits; for example, 0x01020304 becomes the
  // bytes 04 03 02 01.
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t getInt32(std::string_view in, std::size_t at) {
  std::uint32_t bits = 0;
  // Reads from byte 3 down to byte 0, so byte 0 ends up as the lowest eight bits.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(bits);
}

// A length-prefixed string of 256 bytes: the length, then the bytes.
void putShortString(std::string& out, std::size_t at, std::string_view text) {
  // The length must fit the single length byte.
  if (text.size() > package::kMaxNameLength) throw std::length_error("Name longer than 255 bytes");
  // The bytes after the text keep the zeros of the buffer.
  out[at] = static_cast<char>(text.size());
  text.copy(out.data() + at + 1, text.size());
}

std::string getShortString(std::string_view in, std::size_t at) {
  auto length = static_cast<unsigned char>(in[at]);
  // Because the length byte is at most 255, the string never reaches past its 256-byte slot.
  return std::string(in.substr(at + 1, length));
}

}  // namespace

std::string TPackageTrailer::Encode() const {
  // The four integers take bytes 0 to 15 and the label bytes 16 to 143.
  std::string out(package::kTrailerSize, '\0');
  putInt32(out, 0, Count);
  putInt32(out, 4, Version);
  putInt32(out, 8, DirSize);
  putInt32(out, 12, DirOffset);
  std::memcpy(out.data() + 16, Label.data(), Label.size());
  return out;
}

TPackageTrailer TPackageTrailer::Decode(std::string_view bytes) {
  TPackageTrailer t;
  t.Count = getInt32(bytes, 0);
  t.Version = getInt32(bytes, 4);
  t.DirSize = getInt32(bytes, 8);
  t.DirOffset = getInt32(bytes, 12);
  std::memcpy(t.Label.data(), bytes.data() + 16, t.Label.size());
  return t;
}

std::string TPackageEntry::Encode() const {
  std::string out(package::kEntrySize, '\0');
  // Name and folder take bytes 0 to 511, the integers 512 to 523 and Kind byte 524; bytes 525 to
  // 527 stay zero.
  putShortString(out, 0, Name);
  putShortString(out, 256, SourceFolder);
  putInt32(out, 512, OrigSize);
  putInt32(out, 516, CompSize);
  putInt32(out, 520, Offset);
  out[524] = static_cast<char>(Kind);
  return out;
}

TPackageEntry TPackageEntry::Decode(std::string_view bytes) {
  TPackageEntry e;
  e.Name = getShortString(bytes, 0);
  e.SourceFolder = getShortString(bytes, 256);
  e.OrigSize = getInt32(bytes, 512);
  e.CompSize = getInt32(bytes, 516);
  e.Offset = getInt32(bytes, 520);
  e.Kind = static_cast<std::uint8_t>(bytes[524]);
  return e;
}

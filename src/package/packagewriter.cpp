/*
 * Appends each member to the stream as its own zlib stream and keeps an entry for it; Finish then
 * appends the compressed directory, the reserved block and the trailer. Every size and offset
 * passes through checkedSize, which throws std::length_error before a value that would not fit a
 * signed 32-bit field is written.
 */
#include "package/packagewriter.h"

#include <limits>
#include <stdexcept>

#include "package/zlibstreams.h"

namespace {

std::int32_t checkedSize(std::int64_t size) {
  // Anything negative or above 2147483647 is refused.
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
    throw std::length_error("Package too large for its 32-bit sizes");
  return static_cast<std::int32_t>(size);
}

}  // namespace

void WritePackageTail(TStream& out, const std::vector<TPackageEntry>& entries, TPackageTrailer trailer) {
  std::string directory;
  directory.reserve(entries.size() * package::kEntrySize);
  for (const TPackageEntry& e : entries) directory += e.Encode();
  std::string compressed = CompressZlib(directory);

  // The directory goes straight after whatever the stream holds, and that size becomes DirOffset.
  out.Seek(0, SeekOrigin::End);
  trailer.Count = checkedSize(static_cast<std::int64_t>(entries.size()));
  trailer.DirOffset = checkedSize(out.Size());
  trailer.DirSize = checkedSize(static_cast<std::int64_t>(compressed.size()));
  // The end of the whole package must fit as well; because this is checked before the first write,
  // an oversized package throws with out unchanged.
  checkedSize(out.Size() + trailer.DirSize + package::ReservedSize(trailer.Version) + package::kTrailerSize);
  out.WriteString(compressed);
  if (trailer.Version > 2) out.WriteString(std::string(package::kReservedSize, package::kReservedByte));
  out.WriteString(trailer.Encode());
}

TPackageWriter::TPackageWriter(TStream& out) : out_(out) {}

void TPackageWriter::AddMember(std::string_view name, std::string_view bytes, std::string_view sourceFolder) {
  TPackageEntry entry;
  entry.Name = name;
  entry.SourceFolder = sourceFolder;
  entry.Encode();  // refuses names that do not fit before anything is written
  std::string compressed = CompressZlib(bytes);
  entry.OrigSize = checkedSize(static_cast<std::int64_t>(bytes.size()));
  entry.CompSize = checkedSize(static_cast<std::int64_t>(compressed.size()));
  // Each member starts at the current end of the stream.
  entry.Offset = checkedSize(out_.Seek(0, SeekOrigin::End));
  // The member's end is checked before its bytes are written, so a throw leaves nothing of it in
  // the stream.
  checkedSize(static_cast<std::int64_t>(entry.Offset) + entry.CompSize);
  out_.WriteString(compressed);
  // The entry is kept only after its bytes have been written.
  entries_.push_back(std::move(entry));
}

void TPackageWriter::Finish(std::int32_t version, std::string_view label) {
  if (label.size() > package::kLabelSize) throw std::length_error("Label longer than 128 bytes");
  TPackageTrailer trailer;
  trailer.Version = version;
  // Label starts as zero bytes, so a shorter label stays padded with zeros.
  label.copy(trailer.Label.data(), label.size());
  WritePackageTail(out_, entries_, trailer);
}

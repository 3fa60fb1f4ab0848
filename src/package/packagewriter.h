#pragma once
// Writes packages: members as they come, then the directory, the reserved
// block and the trailer. The package tool, tests and the rewrite of an open
// package share it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/streams.h"
#include "package/packageformat.h"

// Appends the directory of `entries` (one zlib stream), the reserved block
// when trailer.Version > 2, and the trailer at the end of `out`, whose size
// is the member area. Sets Count, DirOffset and DirSize of the trailer
// written.
void WritePackageTail(TStream& out, const std::vector<TPackageEntry>& entries, TPackageTrailer trailer);

class TPackageWriter {
public:
  // Writes into `out` from its current end; the writer does not own it.
  explicit TPackageWriter(TStream& out);

  // Compresses `bytes` and appends it as the member `name`. Throws
  // std::length_error for names longer than 255 bytes and members or
  // packages too large for the format's 32-bit sizes.
  void AddMember(std::string_view name, std::string_view bytes, std::string_view sourceFolder = {});
  // Appends the directory and the trailer with this version and label (at
  // most 128 bytes, padded with zero bytes).
  void Finish(std::int32_t version, std::string_view label = {});

  const std::vector<TPackageEntry>& Entries() const { return entries_; }

private:
  TStream& out_;
  std::vector<TPackageEntry> entries_;
};

#pragma once
// Counts of work done where hostile input could make a cost grow faster
// than the input: bytes the GBK searches pass over, bytes the cutters move,
// picture pixels decoded, bitmap pixels allocated, pixels page objects
// drew, package directories read and package files opened, entries of
// tables and lists passed over, window controls made, entries of host
// folders read, bytes of text measured. Each is one addition
// where the work is done, per thread; tests read them to check that the
// work stays in proportion to what a page, a scene or a shape program
// holds.
#include <cstdint>

struct WorkCount {
  std::uint64_t BytesSearched = 0;
  std::uint64_t BytesMoved = 0;
  std::uint64_t PixelsDecoded = 0;
  std::uint64_t ItemsScanned = 0;
  std::uint64_t PixelsAllocated = 0;
  std::uint64_t PixelsDrawn = 0;
  std::uint64_t DirectoriesRead = 0;
  std::uint64_t PackageFilesOpened = 0;
  std::uint64_t ControlsMade = 0;
  std::uint64_t FolderEntriesRead = 0;
  std::uint64_t BytesMeasured = 0;
};

// The calling thread's counts.
inline WorkCount& ThreadWorkCount() {
  thread_local WorkCount count;
  return count;
}

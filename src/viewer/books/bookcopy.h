#pragma once
// A fetched book put into the data folder under its own name, or when a
// file stands there under the first free of name(2).zvk, name(3).zvk ...:
// a book never replaces a file that stands in data\, nor takes a name that
// a shelf record holds. A book deleted from data\ is held in the same way
// until its package has gone.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/streams.h"

// The longest file name, in bytes of the host's name, that the file systems
// in use take (NAME_MAX).
inline constexpr std::size_t kLongestHostName = 255;

// Whether the host's file system takes `name` as a file name: its UTF-8
// form, a GBK character of two bytes taking three, is short enough.
bool FitsHostName(const std::string& name);

// The name a book was kept under in data\, or why it was not kept.
struct CopiedBook {
  enum Failure : std::uint8_t { None, NoFreeName, NameTooLong, NotSaved };
  std::optional<std::string> Name;
  Failure Why = None;
  // The copy's scratch file, a second name of the kept book, held until the
  // shelf has listed the book or it has been deleted: a reader killed before
  // leaves it, and the book goes with it at the next sweep unless the shelf
  // lists it.
  std::unique_ptr<ReplacingFile> Scratch = nullptr;
};

// Copies the package `received` into data\ under `name` (a book package's
// name of GBK characters, ending in ".zvk") or a free variant of it.
CopiedBook CopyBookToData(const std::filesystem::path& received, const std::string& name);

// A book package of data\ that goes once the shelf file no longer lists
// it, held from before that file is written until the package has gone by
// a second name in data\, a scratch name of the copies, locked while this
// lives: a reader killed between the writing and the deleting leaves the
// package with that name, and the next sweep takes it back, as no shelf
// lists it. A package elsewhere, or on a file system that gives no file a
// second name, is not held. The second name goes with this object.
class LeavingBook {
public:
  explicit LeavingBook(const std::filesystem::path& package);
  ~LeavingBook();
  LeavingBook(const LeavingBook&) = delete;
  LeavingBook& operator=(const LeavingBook&) = delete;

private:
  std::string held_;
  int fd_ = -1;
};

// Removes what the copies of readers killed before they were done left in
// data\: their scratch files, and the books they had put in place that the
// shelf does not list (a reader killed before the shelf took the book),
// which no shelf would show and whose names the next copies would pass
// over; so too the books that deletions held (LeavingBook). Those of
// copies and deletions still at work stay.
void SweepDeadCopies();

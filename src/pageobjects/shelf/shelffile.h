#pragma once
// The shelf file on disk: every plain line of the shelves' blocks encoded
// with the shelf line codec, each followed by CR LF. A block starts at a
// line that begins with "D"; the lines up to the next such line belong to
// it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pageobjects/shelf/bookshell.h"

enum class TShelfFileRead {
  Missing,   // no file at the path
  Complete,  // every line was read
  Stopped,   // a line came before any shelf, or the file could not be read:
             // no shelf was taken and the file must not be written over
};

// Hands each shelf of the file to `take` as it is read. A count or book id
// that is no whole number throws EConvertError after the shelves before it
// were taken.
TShelfFileRead ReadShelfFile(const std::filesystem::path& file,
                             const std::function<void(std::unique_ptr<TBookShell>)>& take);
// The same for the bytes of a shelf file, keeping the books for which
// `keep` answers true for the package path: Complete or Stopped.
TShelfFileRead ReadShelfBytes(std::string_view bytes, const std::function<void(std::unique_ptr<TBookShell>)>& take,
                              const std::function<bool(std::string_view packagePath)>& keep);

// The file's bytes as they stand, by which a writer tells whether another
// has replaced the file since it read it; none when there is no file or it
// cannot be read.
std::optional<std::string> ShelfFileBytes(const std::filesystem::path& file);

// Writes the shelves in order in place of the file, through a new file
// that replaces it (a link at the path is replaced, not followed); the
// scratch files of writers killed before they ended go. Stream errors
// throw EStreamError and leave the old file whole. Gives the bytes written.
std::string WriteShelfFile(const std::filesystem::path& file, const std::vector<const TBookShell*>& shelves);

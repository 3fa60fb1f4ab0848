#pragma once
// A scratch install folder with book packages and a shelf file, for the
// shelf model and the bookshelf widget.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "support/book_file.h"
#include "support/temp_folder.h"

class ShelfFolder : public TempInstall {
public:
  // The shelf file's system path and host path.
  std::string ShelfName() const { return paths::AppDir() + "system\\tryShell.shl"; }
  std::filesystem::path ShelfFile() const { return path() / "system" / "tryShell.shl"; }

  // Writes a package of the given members under data/ and gives its
  // system path.
  std::string Book(const std::string& file, const std::vector<std::pair<std::string, std::string>>& members) const {
    return paths::SystemPath(write("data/" + file, BookBytes(members)));
  }
  std::string Book(const std::string& file) const { return Book(file, {{"index.txt", "page"}}); }

  // Encodes the plain lines into the shelf file.
  void WriteShelf(const std::vector<std::string>& plain) const {
    std::string bytes;
    for (const std::string& line : plain) bytes += EncodeShelfLine(line) + "\r\n";
    write("system/tryShell.shl", bytes);
  }
  // The shelf file's lines, decoded.
  std::vector<std::string> ShelfLines() const {
    TStringList lines;
    lines.SetText(ReadFileBytes(ShelfFile()));
    std::vector<std::string> plain;
    for (const std::string& line : lines.Lines()) plain.push_back(DecodeShelfLine(line));
    return plain;
  }
  std::string ShelfBytes() const { return ReadFileBytes(ShelfFile()); }
  // The names in data/, in order: the packages, and any second name of one
  // that a deletion left.
  std::set<std::string> DataFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path() / "data"))
      names.insert(entry.path().filename());
    return names;
  }
};

/*
 * Reads fields of the ";" records that pages get, keeps id 0 from ever finding a book, and
 * supplies the fallback shelf service. Fallback hands out one shared NoShelves, whose every Open
 * gives a new catalog that holds nothing and refuses every change.
 */
#include "viewer/books/bookshelf.h"

#include "base/gbk.h"

// Skips `Index` separators and cuts up to the next one; a last field with no ";" runs to the end.
// For "a;b;c;", index 1 gives "b", index 3 gives "" and index 4 returns early with "".
std::string RecordField(std::string_view Record, int Index) {
  std::size_t start = 0;
  for (int i = 0; i < Index; ++i) {
    const std::size_t end = gbk::find(Record, ';', start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  return std::string(Record.substr(start, gbk::find(Record, ';', start) - start));
}

bool IsServerBookID(int ID) { return ID != 0; }

std::optional<ShelfBook> FindServerBook(ShelfCatalog& Shelves, int ID, std::string& Shelf) {
  if (!IsServerBookID(ID)) return std::nullopt;
  return Shelves.FindBookByID(ID, Shelf);
}

namespace {

// Each query answers empty, nothing, false or -1 (an unknown id for BookKind), and each change
// fails.
class NoShelf : public ShelfCatalog {
public:
  std::string ShelfNames() override { return {}; }
  std::string BookList(const std::string&) override { return {}; }
  std::optional<std::string> OtherShelfNames(int) override { return std::nullopt; }
  bool ShelfExists(const std::string&) override { return false; }
  bool AddShelf(const std::string&) override { return false; }
  bool DeleteShelf(const std::string&) override { return false; }
  int BookKind(int) override { return -1; }
  std::string SoundList(int) override { return {}; }
  bool DeleteBookAsk(int) override { return false; }
  bool DeleteBook(int) override { return false; }
  std::optional<ShelfBook> FindBookByID(int, std::string&) override { return std::nullopt; }
  std::optional<std::string> AddBook(const std::string&, int) override { return std::nullopt; }
  bool MoveBook(int, const std::string&, const std::string&) override { return false; }
  bool SaveToFile() override { return false; }
};

class NoShelves : public BookShelves {
public:
  std::unique_ptr<ShelfCatalog> Open(const std::string&) override { return std::make_unique<NoShelf>(); }
};

}  // namespace

// A function-local static, built on the first call and kept for the rest of the program.
BookShelves& BookShelves::Fallback() {
  static NoShelves shelves;
  return shelves;
}

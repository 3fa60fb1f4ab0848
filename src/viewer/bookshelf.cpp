/*
 * Supplies the fallback shelves that BookShelves::Fallback hands out: each Open gives a new shelf
 * that finds no book, adds none, moves none and saves nothing.
 */
#include "viewer/bookshelf.h"

namespace {

class NoShelf : public BookShelf {
public:
  std::optional<ShelfBook> FindBookByID(int, std::string&) override { return std::nullopt; }
  std::optional<std::string> AddBook(const std::string&, int) override { return std::nullopt; }
  bool MoveBook(int, const std::string&, const std::string&) override { return false; }
  void SaveToFile() override {}
};

class NoShelves : public BookShelves {
public:
  std::unique_ptr<BookShelf> Open(const std::string&) override { return std::make_unique<NoShelf>(); }
};

}  // namespace

BookShelves& BookShelves::Fallback() {
  // Made on the first call and shared by every later caller.
  static NoShelves shelves;
  return shelves;
}

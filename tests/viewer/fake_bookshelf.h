#pragma once
// Shelves held in memory for view tests, with a log of what the view did.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/books/bookshelf.h"

class FakeShelves : public BookShelves {
public:
  struct Entry {
    std::string shelf;
    ShelfBook book;
  };
  std::vector<Entry> books;
  std::vector<std::string> log;
  // What AddBook describes a new book with.
  std::string description = "T<!>A<!>K<!>2006<!>today<!>note";
  // Whether AddBook takes the book; a shelf file that cannot be read or
  // written takes none.
  bool takesBooks = true;
  // The shelves other than a book's, each followed by ";".
  std::optional<std::string> otherShelves;

  std::unique_ptr<ShelfCatalog> Open(const std::string& file) override {
    log.push_back("open " + file);
    return std::make_unique<Shelf>(*this);
  }

private:
  class Shelf : public ShelfCatalog {
  public:
    explicit Shelf(FakeShelves& owner) : owner_(owner) {}
    std::string ShelfNames() override { return {}; }
    std::string BookList(const std::string&) override { return {}; }
    std::optional<std::string> OtherShelfNames(int) override { return owner_.otherShelves; }
    bool ShelfExists(const std::string&) override { return false; }
    bool AddShelf(const std::string&) override { return false; }
    bool DeleteShelf(const std::string&) override { return false; }
    int BookKind(int) override { return -1; }
    std::string SoundList(int) override { return {}; }
    bool DeleteBookAsk(int) override { return false; }
    bool DeleteBook(int) override { return false; }
    std::optional<ShelfBook> FindBookByID(int id, std::string& shelf) override {
      for (const Entry& e : owner_.books)
        if (e.book.ID == id) {
          shelf = e.shelf;
          return e.book;
        }
      return std::nullopt;
    }
    std::optional<std::string> AddBook(const std::string& path, int id) override {
      owner_.log.push_back("add " + path + " " + std::to_string(id));
      if (!owner_.takesBooks) return std::nullopt;
      return owner_.description;
    }
    bool MoveBook(int id, const std::string& from, const std::string& to) override {
      owner_.log.push_back("move " + std::to_string(id) + " " + from + ">" + to);
      return true;
    }
    bool SaveToFile() override {
      owner_.log.push_back("save");
      return true;
    }

  private:
    FakeShelves& owner_;
  };
};

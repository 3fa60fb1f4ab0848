#pragma once
// The shelf file as the page view uses it: finding a downloaded book by the
// server's id, entering a new download, and moving a book to another
// shelf. The bookshelf library implements it on the shelf file; a program
// installs that implementation (pageobjects/shelf/shelfservice.h) with
// ScopedService<BookShelves>. Until then the fallback opens shelves that
// hold nothing and keep nothing.
#include <memory>
#include <optional>
#include <string>

#include "base/service.h"

// One book of a shelf, as pages show it.
struct ShelfBook {
  std::string Title;
  std::string Author;
  std::string Type;
  std::string IssueDate;
  std::string DownloadTime;
  std::string Remark;
  std::string PackagePath;
  int ID = 0;
};

// The shelves of one shelf file, loaded when opened.
class BookShelf {
public:
  virtual ~BookShelf() = default;
  // The first book with that server id and the name of its shelf.
  virtual std::optional<ShelfBook> FindBookByID(int ID, std::string& Shelf) = 0;
  // Enters a downloaded package on the default shelf and saves the file;
  // gives the book's description (title, author, type, issue date, download
  // time and remark joined by "<!>"), or nothing when the package is
  // missing.
  virtual std::optional<std::string> AddBook(const std::string& PackagePath, int ID) = 0;
  // Moves the book from one shelf to another; false when either is missing.
  virtual bool MoveBook(int ID, const std::string& FromShelf, const std::string& ToShelf) = 0;
  virtual void SaveToFile() = 0;
};

class BookShelves {
public:
  virtual ~BookShelves() = default;
  // The shelves of a shelf file; a missing file gives the default shelf.
  virtual std::unique_ptr<BookShelf> Open(const std::string& ShelfFile) = 0;

  static BookShelves& Fallback();
};

// Where a finished download goes on the shelves.
inline constexpr char kDefaultShelf[] = "\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE";  // 新下载的书籍

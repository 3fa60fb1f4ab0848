#pragma once
// The shelf file as the page view uses it: finding a downloaded book by the
// server's id, entering a new download, and moving a book to another
// shelf. The bookshelf library implements it on the shelf file; a program
// installs that implementation (pageobjects/shelf/shelffileshelves.h) with
// ScopedService<BookShelves>. Until then the fallback opens shelves that
// hold nothing and keep nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// A book record as pages get it from BOOKLIST: title, issue date,
// download time, author, kind, package path, id, each followed by ";".
// The commands that take one back may give it one leading mark character.
inline constexpr int kRecordPathField = 5;
inline constexpr int kRecordIdField = 6;
// Field `Index` of a ";" list; empty when there are fewer.
std::string RecordField(std::string_view Record, int Index);

// The shelf catalog: the shelves and book records of one shelf file, loaded
// when opened. Shelf names compare
// without regard to case in BookList, ShelfExists and DeleteShelf, exactly
// in the other operations.
class ShelfCatalog {
public:
  virtual ~ShelfCatalog() = default;
  // Every shelf name followed by ";".
  virtual std::string ShelfNames() = 0;
  // Every book of the first shelf of that name as title;issue date;download
  // time;author;kind;package path;id; followed by "@@@"; empty when none.
  virtual std::string BookList(const std::string& Shelf) = 0;
  // The names, each followed by ";", of the shelves not named as the
  // shelf of the book; nothing when no shelf holds it.
  virtual std::optional<std::string> OtherShelfNames(int ID) = 0;
  virtual bool ShelfExists(const std::string& Name) = 0;
  // Appends a shelf and saves the file; false when the file cannot keep it.
  virtual bool AddShelf(const std::string& Name) = 0;
  // A shelf line (one leading character, the name, ";"): refuses the
  // default shelf, asks, drops the shelf with its books and saves.
  virtual bool DeleteShelf(const std::string& Line) = 0;
  // 1 for a sound book, 2 for a listening book, 0 for another, -1 for an
  // unknown id or a missing package.
  virtual int BookKind(int ID) = 0;
  // count|title|package path|member|...| of the book's sound list; empty
  // when it has none.
  virtual std::string SoundList(int ID) = 0;
  // Deletes the book's record, after asking or not; the caller saves, and
  // the package file goes once the saved file no longer lists the book.
  virtual bool DeleteBookAsk(int ID) = 0;
  virtual bool DeleteBook(int ID) = 0;
  // The first book with that server id and the name of its shelf.
  virtual std::optional<ShelfBook> FindBookByID(int ID, std::string& Shelf) = 0;
  // Enters a downloaded package on the default shelf and saves the file;
  // gives the book's description (title, author, type, issue date, download
  // time and remark joined by "<!>"), or nothing when the package is
  // missing or the shelf file cannot keep the book (it could not be read
  // whole, or not be written): then the file holds what it held before.
  virtual std::optional<std::string> AddBook(const std::string& PackagePath, int ID) = 0;
  // Moves the book from one shelf to another; false when either is missing.
  virtual bool MoveBook(int ID, const std::string& FromShelf, const std::string& ToShelf) = 0;
  // Writes the file; false when it could not be written (it keeps what it
  // held).
  virtual bool SaveToFile() = 0;
};

// Whether `ID` may name a book on the shelves. The id 0 is no server's id:
// the books the view fetched itself carry it on the shelf, and none of them
// is a book that a server's id names, so an id 0 finds no book.
bool IsServerBookID(int ID);

// The book that the server knows by `ID` on the shelves, and its shelf.
std::optional<ShelfBook> FindServerBook(ShelfCatalog& Shelves, int ID, std::string& Shelf);

// Opens shelf catalogs: the service that the program installs.
class BookShelves {
public:
  virtual ~BookShelves() = default;
  // The shelves of a shelf file; a missing file gives the default shelf.
  virtual std::unique_ptr<ShelfCatalog> Open(const std::string& ShelfFile) = 0;

  static BookShelves& Fallback();
};

// Where a finished download goes on the shelves.
inline constexpr char kDefaultShelf[] = "\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE";  // 新下载的书籍

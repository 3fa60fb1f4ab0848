#pragma once
// One shelf of the reader's bookshelf and its book records, as the shelf
// file stores them: a shelf line "D" name;created;count; followed by one
// book line per book, "F" title;issue date;download time;author;kind;
// package path;book id;. Fields never hold ";" or a line break: they are
// written with ";" as the full-width "；" and without line breaks. The
// remark of a book stays in memory only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LeavingBook;

// 新下载的书籍: the shelf that downloaded books go to; it cannot be renamed
// or deleted.
inline constexpr char kDefaultShelfName[] = "\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE";

struct TBook {
  std::string Title;
  std::string IssueDate;
  std::string DownloadTime;
  std::string Author;
  std::string Kind;
  std::string Remark;
  // The system path of the book's package file.
  std::string PackagePath;
  std::int32_t BookID = 0;
};
using PBook = TBook*;

class TBookShell {
public:
  std::string Name;
  // Date and time of making, as text.
  std::string Created;

  int Count() const { return static_cast<int>(books_.size()); }
  PBook Items(int index) const { return books_.at(static_cast<std::size_t>(index)).get(); }
  void Append(std::unique_ptr<TBook> book) { books_.push_back(std::move(book)); }
  // Frees every book record; package files stay.
  void Clear() { books_.clear(); }

  // Reads a shelf's block: its shelf line and book lines joined without
  // separator, as many books as the shelf line counts. A book is kept when
  // `keep` answers true for its package path (the reader keeps the books
  // whose package files exist). A count or book id that is no whole number
  // throws EConvertError.
  void ParseBlock(std::string_view block, const std::function<bool(std::string_view packagePath)>& keep);
  // The shelf line and the book lines, each followed by CR LF.
  std::string BlockText() const;
  // Every book as title;issue date;download time;author;kind;package
  // path;book id; followed by "@@@".
  std::string BookListText() const;

  // Titles compare without regard to case; the first match counts.
  PBook FindByTitle(std::string_view title) const;
  PBook FindByID(std::int32_t id) const;
  bool Holds(const TBook* book) const;
  // Takes a book out of the shelf and hands it over; null when absent.
  std::unique_ptr<TBook> Extract(const TBook* book);

private:
  std::vector<std::unique_ptr<TBook>> books_;
};

// The question asked before a shelf and its books are deleted; it names the
// shelf.
std::string DeleteShelfQuestion(std::string_view shelfName);

// Whether the package file of a book exists.
bool BookPackageExists(std::string_view packagePath);
// Deletes a book's package file, but only a regular file (no link) with
// the extension ".zvk" inside the install folder that is not one of the
// reader's own books, since the path comes from the shelf file, which
// books can write; gives whether it did.
bool DeleteBookPackage(std::string_view packagePath);

// The package files of books that the shelf file is about to stop
// listing, deleted (DeleteBookPackage) by Delete once the file is written.
// Those of data\ are held from the making (LeavingBook), so that a reader
// killed before it deleted them leaves them to the next sweep; without
// Delete they stay, with the records the file still holds.
class LeavingPackages {
public:
  explicit LeavingPackages(std::vector<std::string> packagePaths);
  ~LeavingPackages();
  LeavingPackages(const LeavingPackages&) = delete;
  LeavingPackages& operator=(const LeavingPackages&) = delete;

  void Delete();

private:
  std::vector<std::string> paths_;
  std::vector<std::unique_ptr<LeavingBook>> held_;
};

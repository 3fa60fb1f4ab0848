#pragma once
// The shelf file seen as data, without display: the viewer's shelf
// commands and book downloads use it. Each use makes a model, sets
// FileName, loads, asks or changes something, saves when something
// changed and frees the model.
//
// Shelf names compare without regard to case in GetBookList, ShelfExists
// and DeleteShelf, exactly in the other operations. A model whose file
// failed to load never writes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pageobjects/shelf/bookshell.h"

class TVirtualBookList {
public:
  // The system path of the shelf file; empty: nothing is read or written.
  std::string FileName;
  // Title, author, kind, issue date, download time and remark of the last
  // book that AddBook entered, joined by "<!>".
  std::string AddedBookText;

  int Count() const { return static_cast<int>(shelves_.size()); }
  TBookShell& Shelf(int index) const { return *shelves_.at(static_cast<std::size_t>(index)); }

  // A missing file gives the default shelf, saved at once. A count or book
  // id that is no whole number throws EConvertError, keeping the shelves
  // read before it.
  void LoadFromFile();
  // Nothing without FileName or shelves, or after a failed load. Once the
  // file is written, the package files of the books deleted since go. A
  // file that another writer replaced since the model read or wrote it is
  // not written over: throws EStreamError.
  void SaveToFile();
  // The file could not be read whole: the model never writes it.
  bool LoadFailed() const { return loadFailed_; }

  // The book list text of the first shelf of that name; empty when none.
  std::string GetBookList(std::string_view shelfName) const;
  // Every shelf name followed by ";".
  std::string GetShelfNames() const;
  // In: a book id in decimal; out: the names, each followed by ";", of the
  // shelves not named as the book's shelf. False, with the text kept, when
  // no shelf holds the book. An id that is no whole number throws
  // EConvertError.
  bool GetOtherShelfNames(std::string& text) const;
  bool ShelfExists(std::string_view name) const;
  // Appends a shelf made now and saves.
  void AddShelf(const std::string& name);
  // The name is the text after its first character up to the first ";".
  // Refuses the default shelf; asks before it drops the shelf with its
  // book records (the package files stay) and saves.
  bool DeleteShelf(std::string_view text);
  // 1 when the book's package holds "i-Music.txt", 2 for "i-Listen.txt",
  // else 0; -1 for an unknown book or a missing package.
  int GetBookKind(std::int32_t id) const;
  // n|title|package path|line|...| with the n non-blank lines of the
  // book's "i-Music.txt" (else "i-Listen.txt"), trimmed; empty when the
  // book, its package or both members are missing or the member is empty.
  std::string GetSoundList(std::int32_t id) const;
  // Enters the package as a new book of the default shelf (made when
  // missing) from its "label.txt" and saves. Nothing without FileName or
  // when no file exists at the path.
  void AddBook(const std::string& packagePath, std::int32_t id);
  // Moves `book` from the source shelf to the end of the target shelf;
  // false when either shelf is missing or the source does not hold it.
  // Does not save.
  bool MoveBook(const TBook& book, std::string_view source, std::string_view target);
  // Asks once, then deletes the book's record; does not save. Its package
  // file goes with the next save, so that a file that cannot be written
  // keeps both the record and its package.
  bool DeleteBookAsk(std::int32_t id);
  bool DeleteBook(std::int32_t id);
  // The first book with that id in shelf order, and its shelf's name.
  PBook FindBookByID(std::int32_t id, std::string& shelfName) const;

private:
  TBookShell* FindShelf(std::string_view name, bool ignoreCase) const;
  TBookShell* ShelfHolding(const TBook* book) const;
  // Takes the record out and keeps its package path for the next save.
  bool DropRecord(const TBook* book);
  void AppendShelf(std::string name);
  TBookShell& DefaultShelf();

  std::vector<std::unique_ptr<TBookShell>> shelves_;
  bool loadFailed_ = false;
  // Package paths of the books deleted since the last save.
  std::vector<std::string> deletedPackages_;
  // The file's bytes as the model last read or wrote them.
  std::optional<std::string> seen_;
};

/*
 * Gives the page view a BookShelf over the shelf file by wrapping a TVirtualBookList that the
 * constructor loads. Each call forwards to that model and copies book records out. A move changes
 * memory only until SaveToFile.
 */
#include "pageobjects/shelf/shelfservice.h"

#include "base/sysutils.h"
#include "pageobjects/shelf/virtualbooklist.h"

namespace {

class ModelShelf : public BookShelf {
public:
  explicit ModelShelf(const std::string& file) {
    model_.FileName = file;
    try {
      // Only EConvertError is caught. An EStreamError, such as one from saving the default shelf
      // of a missing file, leaves the constructor and Open.
      model_.LoadFromFile();
    } catch (const EConvertError&) {
      // The shelves read so far stay; the model never saves over the file.
    }
  }

  std::optional<ShelfBook> FindBookByID(int ID, std::string& Shelf) override {
    PBook book = model_.FindBookByID(ID, Shelf);
    if (!book) return std::nullopt;
    return ShelfBook{book->Title,        book->Author, book->Kind,        book->IssueDate,
                     book->DownloadTime, book->Remark, book->PackagePath, book->BookID};
  }

  std::optional<std::string> AddBook(const std::string& PackagePath, int ID) override {
    // Cleared first, so empty text after the call means this call entered no book.
    model_.AddedBookText.clear();
    model_.AddBook(PackagePath, ID);
    if (model_.AddedBookText.empty()) return std::nullopt;
    return model_.AddedBookText;
  }

  bool MoveBook(int ID, const std::string& FromShelf, const std::string& ToShelf) override {
    std::string shelf;
    // The book is found by id in any shelf; the model's MoveBook then refuses it unless FromShelf
    // holds that very record.
    PBook book = model_.FindBookByID(ID, shelf);
    return book && model_.MoveBook(*book, FromShelf, ToShelf);
  }

  void SaveToFile() override { model_.SaveToFile(); }

private:
  TVirtualBookList model_;
};

}  // namespace

std::unique_ptr<BookShelf> ShelfFileShelves::Open(const std::string& ShelfFile) {
  return std::make_unique<ModelShelf>(ShelfFile);
}

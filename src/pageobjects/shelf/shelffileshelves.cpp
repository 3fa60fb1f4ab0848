#include "pageobjects/shelf/shelffileshelves.h"

#include "base/streams.h"
#include "base/sysutils.h"
#include "pageobjects/shelf/virtualbooklist.h"

namespace {

// Runs a change that writes the shelf file; false when the file could not
// be written. The file is replaced whole, so it keeps what it held.
template <class Change>
bool Saved(Change&& change) {
  try {
    change();
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

class ModelShelf : public ShelfCatalog {
public:
  explicit ModelShelf(const std::string& file) {
    model_.FileName = file;
    try {
      model_.LoadFromFile();
    } catch (const EConvertError&) {
      // The shelves read so far stay; the model never saves over the file.
    } catch (const EStreamError&) {
      // A missing file that could not be made stays missing; the default
      // shelf is there to read.
    }
  }

  std::string ShelfNames() override { return model_.GetShelfNames(); }
  std::string BookList(const std::string& Shelf) override { return model_.GetBookList(Shelf); }

  std::optional<std::string> OtherShelfNames(int ID) override {
    std::string text = IntToStr(ID);
    if (!model_.GetOtherShelfNames(text)) return std::nullopt;
    return text;
  }

  bool ShelfExists(const std::string& Name) override { return model_.ShelfExists(Name); }
  bool AddShelf(const std::string& Name) override {
    return !model_.LoadFailed() && Saved([&] { model_.AddShelf(Name); });
  }
  bool DeleteShelf(const std::string& Line) override {
    bool deleted = false;
    return !model_.LoadFailed() && Saved([&] { deleted = model_.DeleteShelf(Line); }) && deleted;
  }
  int BookKind(int ID) override { return model_.GetBookKind(ID); }
  std::string SoundList(int ID) override { return model_.GetSoundList(ID); }
  bool DeleteBookAsk(int ID) override { return !model_.LoadFailed() && model_.DeleteBookAsk(ID); }
  bool DeleteBook(int ID) override { return !model_.LoadFailed() && model_.DeleteBook(ID); }

  std::optional<ShelfBook> FindBookByID(int ID, std::string& Shelf) override {
    PBook book = model_.FindBookByID(ID, Shelf);
    if (!book) return std::nullopt;
    return ShelfBook{book->Title,        book->Author, book->Kind,        book->IssueDate,
                     book->DownloadTime, book->Remark, book->PackagePath, book->BookID};
  }

  std::optional<std::string> AddBook(const std::string& PackagePath, int ID) override {
    if (model_.LoadFailed()) return std::nullopt;
    model_.AddedBookText.clear();
    if (!Saved([&] { model_.AddBook(PackagePath, ID); }) || model_.AddedBookText.empty()) return std::nullopt;
    return model_.AddedBookText;
  }

  bool MoveBook(int ID, const std::string& FromShelf, const std::string& ToShelf) override {
    std::string shelf;
    PBook book = model_.FindBookByID(ID, shelf);
    return book && !model_.LoadFailed() && model_.MoveBook(*book, FromShelf, ToShelf);
  }

  bool SaveToFile() override {
    return Saved([this] { model_.SaveToFile(); });
  }

private:
  TVirtualBookList model_;
};

}  // namespace

std::unique_ptr<ShelfCatalog> ShelfFileShelves::Open(const std::string& ShelfFile) {
  return std::make_unique<ModelShelf>(ShelfFile);
}

/*
 * Reads and writes a shelf's text block, looks up and takes out its books, and deletes book
 * package files. ParseBlock reads a "D" header of name, creation time and book count, then one "F"
 * run of seven fields per book; BlockText and BookListText write the books back in that field
 * order. A package may be deleted only when DeletablePackage allows it. LeavingPackages keeps the
 * paths it is given and a LeavingBook for each package that may be deleted, until Delete removes
 * those files.
 */
#include "pageobjects/shelf/bookshell.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/shelflinecodec.h"
#include "base/sysutils.h"
#include "viewer/books/bookcopy.h"

namespace fs = std::filesystem;

namespace {

constexpr char kShelfMark = 'D';
constexpr char kBookMark = 'F';
constexpr char kFieldEnd = ';';
constexpr char kBookEnd[] = "@@@";
constexpr char kPackageExtension[] = ".zvk";

// Reads a block's fields in order by position: nothing is cut off the
// text, so a block of many books is read in one pass.
class FieldReader {
public:
  // The reader holds a view, so the block text must outlive it.
  explicit FieldReader(std::string_view text) : rest_(text) {}

  // The text before the next ";", passed together with it; all that is
  // left when there is none.
  std::string Next() {
    const std::size_t end = gbk::find(rest_, kFieldEnd);
    std::string field(rest_.substr(0, end));
    // With no ";" left, the whole rest is taken and later calls return empty fields: "a;b" gives
    // "a", then "b", then "".
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return field;
  }
  // Passes the mark when the text goes on with it.
  bool Take(char mark) {
    if (rest_.empty() || rest_[0] != mark) return false;
    rest_.remove_prefix(1);
    return true;
  }
  void Trim() { rest_ = TrimView(rest_); }

private:
  std::string_view rest_;
};

// Six text fields, each passed through ShelfField and ended by ";", then the ID and ";", in the
// order ParseBlock reads them.
std::string BookFields(const TBook& book) {
  std::string text;
  for (const std::string* field :
       {&book.Title, &book.IssueDate, &book.DownloadTime, &book.Author, &book.Kind, &book.PackagePath})
    text += ShelfField(*field) + kFieldEnd;
  return text + IntToStr(book.BookID) + kFieldEnd;
}

// The host path of a book's package file that may be deleted.
std::optional<fs::path> DeletablePackage(std::string_view packagePath) {
  if (packagePath.empty()) return std::nullopt;
  fs::path file = paths::HostPath(packagePath);
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
  if (!gbk::equalsNoCase(file.extension().string(), kPackageExtension)) return std::nullopt;
  if (!paths::LiesInside(file, paths::ExeDir()) || paths::IsReadersOwn(file)) return std::nullopt;
  return file;
}

}  // namespace

// A block not starting with "D", or with a count of 0 or less, adds no books.
void TBookShell::ParseBlock(std::string_view block, const std::function<bool(std::string_view)>& keep) {
  FieldReader fields(block);
  if (!fields.Take(kShelfMark)) return;
  Name = fields.Next();
  Created = fields.Next();
  fields.Trim();
  const int count = StrToInt(fields.Next());
  if (count <= 0) return;
  fields.Trim();
  // Reading stops after count books or at the first run not starting with "F". A book that keep
  // rejects is still read and still counts toward count, but is not appended.
  for (int read = 0; read < count && fields.Take(kBookMark); ++read) {
    auto book = std::make_unique<TBook>();
    book->Title = fields.Next();
    book->IssueDate = fields.Next();
    book->DownloadTime = fields.Next();
    book->Author = fields.Next();
    book->Kind = fields.Next();
    book->PackagePath = fields.Next();
    book->BookID = StrToInt(fields.Next());
    if (keep(book->PackagePath)) Append(std::move(book));
  }
}

std::string TBookShell::BlockText() const {
  // The count written is Count(), the books held now.
  std::string text = kShelfMark + ShelfField(Name) + kFieldEnd + ShelfField(Created) + kFieldEnd + IntToStr(Count()) +
                     kFieldEnd + "\r\n";
  for (const auto& book : books_) text += kBookMark + BookFields(*book) + "\r\n";
  return text;
}

std::string TBookShell::BookListText() const {
  std::string text;
  // Each book is followed by "@@@", so two books give "...;1;@@@...;2;@@@".
  for (const auto& book : books_) text += BookFields(*book) + kBookEnd;
  return text;
}

PBook TBookShell::FindByTitle(std::string_view title) const {
  // The first book whose title matches without case is returned.
  for (const auto& book : books_)
    if (gbk::equalsNoCase(book->Title, title)) return book.get();
  return nullptr;
}

PBook TBookShell::FindByID(std::int32_t id) const {
  for (const auto& book : books_)
    if (book->BookID == id) return book.get();
  return nullptr;
}

bool TBookShell::Holds(const TBook* book) const {
  // Compares addresses, not contents: an equal copy of a held book is not held.
  return std::any_of(books_.begin(), books_.end(), [book](const auto& b) { return b.get() == book; });
}

std::unique_ptr<TBook> TBookShell::Extract(const TBook* book) {
  auto it = std::find_if(books_.begin(), books_.end(), [book](const auto& b) { return b.get() == book; });
  // Ownership passes to the caller; a book not held gives null and the list is left unchanged.
  if (it == books_.end()) return nullptr;
  std::unique_ptr<TBook> taken = std::move(*it);
  books_.erase(it);
  return taken;
}

std::string DeleteShelfQuestion(std::string_view shelfName) {
  // 删除书架“name”？书架删除后这些书籍也会被删除，你确认吗？
  return "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC\xA1\xB0" + std::string(shelfName) +
         "\xA1\xB1\xA3\xBF\xCA\xE9\xBC\xDC\xC9\xBE\xB3\xFD\xBA\xF3\xD5\xE2\xD0\xA9\xCA\xE9\xBC\xAE\xD2\xB2\xBB\xE1"
         "\xB1\xBB\xC9\xBE\xB3\xFD\xA3\xAC\xC4\xE3\xC8\xB7\xC8\xCF\xC2\xF0\xA3\xBF";
}

// Any path may be checked, not only deletable ones; an error counts as missing.
bool BookPackageExists(std::string_view packagePath) {
  if (packagePath.empty()) return false;
  std::error_code ec;
  return fs::exists(paths::HostPath(packagePath), ec);
}

bool DeleteBookPackage(std::string_view packagePath) {
  const std::optional<fs::path> file = DeletablePackage(packagePath);
  std::error_code ec;
  // False when the package is refused by DeletablePackage, is missing, or cannot be removed.
  return file && fs::remove(*file, ec);
}

LeavingPackages::LeavingPackages(std::vector<std::string> packagePaths) : paths_(std::move(packagePaths)) {
  // Every path is kept, but a LeavingBook is made only for packages that DeletablePackage allows.
  for (const std::string& path : paths_)
    if (const std::optional<fs::path> file = DeletablePackage(path))
      held_.push_back(std::make_unique<LeavingBook>(*file));
}

LeavingPackages::~LeavingPackages() = default;

void LeavingPackages::Delete() {
  // exchange empties paths_, so a second Delete does nothing. Each path is checked again by
  // DeleteBookPackage, and held_ is cleared only after the files are removed.
  for (const std::string& path : std::exchange(paths_, {})) DeleteBookPackage(path);
  held_.clear();
}

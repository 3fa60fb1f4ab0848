#include "pageobjects/shelf/bookshell.h"

#include <algorithm>
#include <filesystem>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/sysutils.h"

namespace fs = std::filesystem;

namespace {

constexpr char kShelfMark = 'D';
constexpr char kBookMark = 'F';
constexpr char kFieldEnd = ';';
// ；, the full-width semicolon that stands for ";" inside a field.
constexpr char kWideSemicolon[] = "\xA3\xBB";
constexpr char kBookEnd[] = "@@@";
constexpr char kPackageExtension[] = ".zvk";

// The text before the next ";", cut off together with it; the whole text
// when there is none.
std::string CutField(std::string& text) {
  const std::size_t end = gbk::find(text, kFieldEnd);
  std::string field = text.substr(0, end);
  text.erase(0, end == std::string::npos ? text.size() : end + 1);
  return field;
}

// A field as it may be written: ";" becomes "；", line breaks go.
std::string CleanField(std::string_view field) {
  std::string clean;
  for (std::size_t i = 0; i < field.size();) {
    const std::size_t next = gbk::nextChar(field, i);
    if (next == i + 1 && field[i] == kFieldEnd) clean += kWideSemicolon;
    else if (next != i + 1 || (field[i] != '\r' && field[i] != '\n')) clean.append(field.substr(i, next - i));
    i = next;
  }
  return clean;
}

std::string BookFields(const TBook& book) {
  std::string text;
  for (const std::string* field :
       {&book.Title, &book.IssueDate, &book.DownloadTime, &book.Author, &book.Kind, &book.PackagePath})
    text += CleanField(*field) + kFieldEnd;
  return text + IntToStr(book.BookID) + kFieldEnd;
}

}  // namespace

void TBookShell::ParseBlock(std::string block) {
  if (block.empty() || block[0] != kShelfMark) return;
  block.erase(0, 1);
  Name = CutField(block);
  Created = CutField(block);
  block = Trim(block);
  const int count = StrToInt(CutField(block));
  if (count <= 0) return;
  block = Trim(block);
  for (int read = 0; read < count && !block.empty() && block[0] == kBookMark; ++read) {
    block.erase(0, 1);
    auto book = std::make_unique<TBook>();
    book->Title = CutField(block);
    book->IssueDate = CutField(block);
    book->DownloadTime = CutField(block);
    book->Author = CutField(block);
    book->Kind = CutField(block);
    book->PackagePath = CutField(block);
    book->BookID = StrToInt(CutField(block));
    if (BookPackageExists(book->PackagePath)) Append(std::move(book));
  }
}

std::string TBookShell::BlockText() const {
  std::string text = kShelfMark + CleanField(Name) + kFieldEnd + CleanField(Created) + kFieldEnd + IntToStr(Count()) +
                     kFieldEnd + "\r\n";
  for (const auto& book : books_) text += kBookMark + BookFields(*book) + "\r\n";
  return text;
}

std::string TBookShell::BookListText() const {
  std::string text;
  for (const auto& book : books_) text += BookFields(*book) + kBookEnd;
  return text;
}

PBook TBookShell::FindByTitle(std::string_view title) const {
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
  return std::any_of(books_.begin(), books_.end(), [book](const auto& b) { return b.get() == book; });
}

std::unique_ptr<TBook> TBookShell::Extract(const TBook* book) {
  auto it = std::find_if(books_.begin(), books_.end(), [book](const auto& b) { return b.get() == book; });
  if (it == books_.end()) return nullptr;
  std::unique_ptr<TBook> taken = std::move(*it);
  books_.erase(it);
  return taken;
}

std::unique_ptr<TBook> TBookShell::ExtractByTitle(std::string_view title) { return Extract(FindByTitle(title)); }

bool TBookShell::DeleteRecord(const TBook* book) {
  std::unique_ptr<TBook> gone = Extract(book);
  if (!gone) return false;
  DeleteBookPackage(gone->PackagePath);
  return true;
}

bool TBookShell::DeleteByTitle(std::string_view title) { return DeleteRecord(FindByTitle(title)); }

bool BookPackageExists(std::string_view packagePath) {
  if (packagePath.empty()) return false;
  std::error_code ec;
  return fs::exists(paths::HostPath(packagePath), ec);
}

bool DeleteBookPackage(std::string_view packagePath) {
  if (packagePath.empty()) return false;
  const fs::path file = paths::HostPath(packagePath);
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
  if (!gbk::equalsNoCase(file.extension().string(), kPackageExtension)) return false;
  if (!paths::LiesInside(file, paths::ExeDir()) || paths::IsReadersOwn(file)) return false;
  return fs::remove(file, ec);
}

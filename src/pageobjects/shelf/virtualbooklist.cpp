/*
 * Keeps one shelf file's shelves in memory: LoadFromFile fills shelves_ and records the file's
 * bytes in seen_, queries search the shelves in order, and changes edit memory. SaveToFile writes
 * only when the load did not fail and the file still holds the bytes last seen; after that write,
 * it deletes the packages of records dropped since. AddShelf, DeleteShelf and AddBook save
 * themselves, while MoveBook, DeleteBookAsk and DeleteBook leave saving to the caller.
 */
#include "pageobjects/shelf/virtualbooklist.h"

#include <utility>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "package/zippackage.h"
#include "pageobjects/shelf/shelffile.h"
#include "platform/dialogs.h"

namespace {

constexpr char kMusicMember[] = "i-Music.txt";
constexpr char kListenMember[] = "i-Listen.txt";
constexpr char kLabelMember[] = "label.txt";
constexpr char kJoin[] = "<!>";
// 未知, 没有备注
constexpr char kUnknown[] = "\xCE\xB4\xD6\xAA";
constexpr char kNoRemark[] = "\xC3\xBB\xD3\xD0\xB1\xB8\xD7\xA2";
// 系统默认书架，不能删除！
constexpr char kDefaultShelfRefused[] =
    "\xCF\xB5\xCD\xB3\xC4\xAC\xC8\xCF\xCA\xE9\xBC\xDC\xA3\xAC\xB2\xBB\xC4\xDC\xC9\xBE\xB3\xFD\xA3\xA1";
// 删除书架, 删除书籍
constexpr char kDeleteShelfTitle[] = "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC";
constexpr char kDeleteBookTitle[] = "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xAE";
// 将被删除，你确认吗？
constexpr char kDeleteBookQuestion[] =
    "\xBD\xAB\xB1\xBB\xC9\xBE\xB3\xFD\xA3\xAC\xC4\xE3\xC8\xB7\xC8\xCF\xC2\xF0\xA3\xBF";

bool Confirm(std::string_view text, std::string_view caption) {
  // Any answer other than Yes counts as refusal.
  return Current<DialogService>().MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The lines of a member of the open package; false when it has none of
// that name.
bool MemberLines(TZIPPackage& package, std::string_view member, TStringList& lines) {
  if (package.IndexOf(member) < 0) return false;
  TMemoryStream stream;
  package.ExtractToStream(stream, member);
  // Read from the start of the extracted bytes.
  stream.SetPosition(0);
  lines.LoadFromStream(stream);
  return true;
}

}  // namespace

void TVirtualBookList::LoadFromFile() {
  if (FileName.empty()) return;
  // Taken before the parse, so that SaveToFile can tell whether another writer replaced the file
  // since.
  seen_ = ShelfFileBytes(paths::HostPath(FileName));
  const TShelfFileRead read = [&] {
    try {
      return ReadShelfFile(paths::HostPath(FileName),
                           [this](std::unique_ptr<TBookShell> shelf) { shelves_.push_back(std::move(shelf)); });
    } catch (...) {
      loadFailed_ = true;
      throw;
    }
  }();
  if (read == TShelfFileRead::Stopped) loadFailed_ = true;
  // Complete and Stopped return here; only a missing file gets the default shelf, which is written
  // at once.
  if (read != TShelfFileRead::Missing) return;
  AppendShelf(kDefaultShelfName);
  SaveToFile();
}

void TVirtualBookList::SaveToFile() {
  if (FileName.empty() || shelves_.empty() || loadFailed_) return;
  std::vector<const TBookShell*> shelves;
  for (const auto& shelf : shelves_) shelves.push_back(shelf.get());
  const std::filesystem::path file = paths::HostPath(FileName);
  // What another writer put there since the reading (a book shelved while
  // a question was up) is not written over.
  if (ShelfFileBytes(file) != seen_) throw EStreamError("The shelf file changed since it was read.");
  // Made before the write so that a throw from WriteShelfFile leaves deletedPackages_ and the
  // package files in place for a later save.
  LeavingPackages leaving(deletedPackages_);
  seen_ = WriteShelfFile(file, shelves);
  deletedPackages_.clear();
  leaving.Delete();
}

TBookShell* TVirtualBookList::FindShelf(std::string_view name, bool ignoreCase) const {
  for (const auto& shelf : shelves_)
    if (ignoreCase ? gbk::equalsNoCase(shelf->Name, name) : shelf->Name == name) return shelf.get();
  return nullptr;
}

TBookShell* TVirtualBookList::ShelfHolding(const TBook* book) const {
  for (const auto& shelf : shelves_)
    if (shelf->Holds(book)) return shelf.get();
  return nullptr;
}

void TVirtualBookList::AppendShelf(std::string name) {
  auto shelf = std::make_unique<TBookShell>();
  shelf->Name = std::move(name);
  shelf->Created = NowText();
  shelves_.push_back(std::move(shelf));
}

TBookShell& TVirtualBookList::DefaultShelf() {
  // The search is exact-case; when no shelf matches, the shelf is made at the end, in memory only.
  if (TBookShell* shelf = FindShelf(kDefaultShelfName, false)) return *shelf;
  AppendShelf(kDefaultShelfName);
  return *shelves_.back();
}

std::string TVirtualBookList::GetBookList(std::string_view shelfName) const {
  const TBookShell* shelf = FindShelf(shelfName, true);
  return shelf ? shelf->BookListText() : std::string();
}

std::string TVirtualBookList::GetShelfNames() const {
  std::string names;
  for (const auto& shelf : shelves_) names += shelf->Name + ";";
  return names;
}

bool TVirtualBookList::GetOtherShelfNames(std::string& text) const {
  if (shelves_.empty()) return false;
  std::string shelfName;
  // StrToInt may throw before text is touched, and a missing book leaves text as given.
  if (!FindBookByID(StrToInt(text), shelfName)) return false;
  text.clear();
  for (const auto& shelf : shelves_)
    if (shelf->Name != shelfName) text += shelf->Name + ";";
  return true;
}

bool TVirtualBookList::ShelfExists(std::string_view name) const { return FindShelf(name, true) != nullptr; }

void TVirtualBookList::AddShelf(const std::string& name) {
  AppendShelf(name);
  SaveToFile();
}

bool TVirtualBookList::DeleteShelf(std::string_view text) {
  if (shelves_.empty()) return false;
  // The first character is skipped whole, and the name ends at the first ";", so "XNovels;..."
  // gives "Novels". Without ";" the name is empty.
  std::string rest(text.substr(gbk::nextChar(text, 0)));
  const std::size_t end = gbk::find(rest, ';');
  const std::string name = end == std::string::npos ? std::string() : Trim(rest.substr(0, end));
  if (name == kDefaultShelfName) {
    Current<DialogService>().ShowMessage(kDefaultShelfRefused);
    return false;
  }
  TBookShell* shelf = FindShelf(name, true);
  if (!shelf || !Confirm(DeleteShelfQuestion(shelf->Name), kDeleteShelfTitle)) return false;
  // Removes only the found shelf, by address. Its book records go with it without being queued in
  // deletedPackages_, so their packages stay.
  std::erase_if(shelves_, [shelf](const auto& s) { return s.get() == shelf; });
  SaveToFile();
  return true;
}

int TVirtualBookList::GetBookKind(std::int32_t id) const {
  std::string shelfName;
  const TBook* book = FindBookByID(id, shelfName);
  if (!book || !BookPackageExists(book->PackagePath)) return -1;
  TZIPPackage package(true);
  package.Open(book->PackagePath);
  // The music member is checked first, so a package holding both members gives 1.
  if (package.IndexOf(kMusicMember) >= 0) return 1;
  if (package.IndexOf(kListenMember) >= 0) return 2;
  return 0;
}

std::string TVirtualBookList::GetSoundList(std::int32_t id) const {
  std::string shelfName;
  const TBook* book = FindBookByID(id, shelfName);
  if (!book || !BookPackageExists(book->PackagePath)) return {};
  TZIPPackage package(true);
  package.Open(book->PackagePath);
  TStringList lines;
  // When the music member exists, even empty, the listen member is not tried.
  if (!MemberLines(package, kMusicMember, lines) && !MemberLines(package, kListenMember, lines)) return {};
  if (lines.Count() == 0) return {};
  std::string kept;
  int n = 0;
  for (const std::string& line : lines.Lines()) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    // For lines " a ", "" and "b", the result is "2|title|path|a|b|": n counts only the kept
    // lines.
    kept += trimmed + "|";
    ++n;
  }
  return IntToStr(n) + "|" + book->Title + "|" + book->PackagePath + "|" + kept;
}

// A package without a label is entered with every field unknown.
void TVirtualBookList::AddBook(const std::string& packagePath, std::int32_t id) {
  if (FileName.empty() || !BookPackageExists(packagePath)) return;
  TStringList label;
  {
    TZIPPackage package(true);
    package.Open(packagePath);
    MemberLines(package, kLabelMember, label);
  }
  auto line = [&label](int index, const char* fallback) {
    return index < label.Count() ? label[index] : std::string(fallback);
  };
  auto book = std::make_unique<TBook>();
  book->Title = line(0, kUnknown);
  book->Author = line(1, kUnknown);
  book->Kind = line(2, kUnknown);
  book->IssueDate = line(3, kUnknown);
  book->DownloadTime = NowText();
  book->Remark = line(4, kNoRemark);
  book->PackagePath = packagePath;
  book->BookID = id;
  // Set before the save, so it holds the book even when SaveToFile throws.
  AddedBookText = book->Title + kJoin + book->Author + kJoin + book->Kind + kJoin + book->IssueDate + kJoin +
                  book->DownloadTime + kJoin + book->Remark;
  DefaultShelf().Append(std::move(book));
  SaveToFile();
}

bool TVirtualBookList::MoveBook(const TBook& book, std::string_view source, std::string_view target) {
  TBookShell* from = FindShelf(source, false);
  TBookShell* to = FindShelf(target, false);
  if (!from || !to) return false;
  // The very book given: another of the same title may share the shelf.
  std::unique_ptr<TBook> moved = from->Extract(&book);
  // Null when the source shelf does not hold this very record, even if it holds another with the
  // same id.
  if (!moved) return false;
  to->Append(std::move(moved));
  return true;
}

bool TVirtualBookList::DeleteBookAsk(std::int32_t id) {
  std::string shelfName;
  const TBook* book = FindBookByID(id, shelfName);
  return book && Confirm(book->Title + kDeleteBookQuestion, kDeleteBookTitle) && DropRecord(book);
}

bool TVirtualBookList::DeleteBook(std::int32_t id) {
  std::string shelfName;
  return DropRecord(FindBookByID(id, shelfName));
}

bool TVirtualBookList::DropRecord(const TBook* book) {
  TBookShell* shelf = book ? ShelfHolding(book) : nullptr;
  // The record is dropped from whichever shelf holds it, found by address.
  std::unique_ptr<TBook> gone = shelf ? shelf->Extract(book) : nullptr;
  if (!gone) return false;
  // Queued so that the package file goes with the next successful save.
  deletedPackages_.push_back(gone->PackagePath);
  return true;
}

PBook TVirtualBookList::FindBookByID(std::int32_t id, std::string& shelfName) const {
  shelfName.clear();
  if (FileName.empty()) return nullptr;
  for (const auto& shelf : shelves_) {
    if (PBook book = shelf->FindByID(id)) {
      shelfName = shelf->Name;
      return book;
    }
  }
  return nullptr;
}

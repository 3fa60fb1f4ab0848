// The bookshelf commands of the system books' pages: shelves and books
// listed, shelves made and deleted, books moved, deleted and looked at.
// Every command works on the shelf file as it is now (BookShelves opens a
// fresh copy) and saves what it changed before it returns.
//
// The shelf is the user's: only a page read from one of the reader's own
// packages in the system folder changes it, and only a page read from the
// bookshelf book deletes books (pagerights.h). Any other page, in whatever
// book, frame or window it shows, changes nothing, asks nothing and hears
// "0"; it may still list and look at the shelf.
//
// A book record is what BOOKLIST gives per book: title, issue date,
// download time, author, kind, package path, id, each followed by ";"
// (RecordField).
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/dialogs.h"
#include "script/callarguments.h"
#include "viewer/books/bookshelf.h"
#include "viewer/commands/scriptcall.h"

namespace {

using namespace commands;

// Shelf names are stored in a fixed width of 20 bytes: 20 letters or ten
// Chinese characters.
constexpr std::size_t kMaxShelfName = 20;

// 新建书架, 请输入书架名称
constexpr char kNewShelfCaption[] = "\xD0\xC2\xBD\xA8\xCA\xE9\xBC\xDC";
constexpr char kNewShelfPrompt[] = "\xC7\xEB\xCA\xE4\xC8\xEB\xCA\xE9\xBC\xDC\xC3\xFB\xB3\xC6";
// 书架名称请不要超过20个英文字符或者10个汉字
constexpr char kNameTooLong[] =
    "\xCA\xE9\xBC\xDC\xC3\xFB\xB3\xC6\xC7\xEB\xB2\xBB\xD2\xAA\xB3\xAC\xB9\xFD"
    "20"
    "\xB8\xF6\xD3\xA2\xCE\xC4\xD7\xD6\xB7\xFB\xBB\xF2\xD5\xDF"
    "10"
    "\xB8\xF6\xBA\xBA\xD7\xD6";
// 书架名称已经存在!
constexpr char kNameExists[] = "\xCA\xE9\xBC\xDC\xC3\xFB\xB3\xC6\xD2\xD1\xBE\xAD\xB4\xE6\xD4\xDA!";
// 您选择的书籍没有包含声音文件或者声音文件已经损坏。
constexpr char kNoSounds[] =
    "\xC4\xFA\xD1\xA1\xD4\xF1\xB5\xC4\xCA\xE9\xBC\xAE\xC3\xBB\xD3\xD0\xB0\xFC\xBA\xAC\xC9\xF9\xD2\xF4\xCE\xC4"
    "\xBC\xFE\xBB\xF2\xD5\xDF\xC9\xF9\xD2\xF4\xCE\xC4\xBC\xFE\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5\xA1\xA3";

// What CHECKBOOKTYPE answers for a book that no shelf holds.
constexpr int kNoBookKind = -1;

constexpr std::string_view kDone = "\"1\"";
constexpr std::string_view kNotDone = "\"0\"";

std::unique_ptr<ShelfCatalog> OpenShelves(const ShelfRole& shelf) {
  return Current<BookShelves>().Open(shelf.ShelfFileName());
}

// A book id that is no whole number (a record of fewer fields gives an
// empty one) ends the script.
int RecordId(std::string_view record) { return StrToInt(Trim(RecordField(record, kRecordIdField))); }

void Answer(ScriptCall& call, bool done) { call.Result = done ? kDone : kNotDone; }

// Whether the page may change the shelf, or delete books; when not, the
// call hears "0".
bool MayChangeShelf(ScriptCall& call) {
  if (call.Shelf.Rights().WritesShelf()) return true;
  Answer(call, false);
  return false;
}

bool MayDeleteBooks(ScriptCall& call) {
  if (call.Shelf.Rights().DeletesBooks()) return true;
  Answer(call, false);
  return false;
}

// --- Lists ---

// Made with the default shelf when it is missing.
void CheckShellFile(ScriptCall& call) { OpenShelves(call.Shelf); }

void BookShellList(ScriptCall& call) { call.Result = Quoted(OpenShelves(call.Shelf)->ShelfNames()); }

void BookList(ScriptCall& call) {
  std::string args(call.Args);
  std::erase(args, '"');
  call.Result = Quoted(OpenShelves(call.Shelf)->BookList(Item(args, 0)));
}

// --- Moving books ---

// The other shelves pop up at the pointer; the choice moves the book or
// books later.
void MoveTheBook(ScriptCall& call) {
  if (!MayChangeShelf(call)) return;
  call.Result = kNotDone;
  std::string record = Cleaned(call.Args);
  int id = RecordId(std::string_view(record).substr(gbk::nextChar(record, 0)));
  call.Shelf.ChooseShelfForBook(record, id);
}

void MoveMultiBook(ScriptCall& call) {
  if (!MayChangeShelf(call)) return;
  call.Result = kNotDone;
  std::string ids = Cleaned(call.Args);
  call.Shelf.ChooseShelfForBooks(ids, StrToInt(Trim(RecordField(ids, 0))));
}

void MoveTheBookEx(ScriptCall& call) {
  if (!MayChangeShelf(call)) return;
  call.Result = kNotDone;
  std::string text = Cleaned(call.Args);
  std::string record = Item(text, 0);
  RecordId(std::string_view(record).substr(gbk::nextChar(record, 0)));
  call.Shelf.MoveBookToShelf(record, AfterItems(text, 1));
}

// --- Deleting ---

// Every id without asking, on one reading of the file that is saved once
// when any book went: reading and writing it for each id would cost the
// square of a long list. The answer is that of the last id, and "0" when
// the file could not be saved. An id that is no number ends the script
// after the books before it went.
void DeleteTheBookEx(ScriptCall& call) {
  if (!MayDeleteBooks(call)) return;
  const std::string cleaned = Cleaned(call.Args);
  std::string_view rest = cleaned;
  std::vector<int> ids;
  std::optional<EConvertError> badId;
  while (!badId && !TrimView(rest).empty()) {
    try {
      ids.push_back(StrToInt(Trim(CutItem(rest, ';'))));
    } catch (const EConvertError& error) {
      badId = error;
    }
  }
  if (!ids.empty()) {
    std::unique_ptr<ShelfCatalog> shelves = OpenShelves(call.Shelf);
    bool anyDeleted = false, lastDeleted = false;
    for (const int id : ids) {
      lastDeleted = IsServerBookID(id) && shelves->DeleteBook(id);
      anyDeleted = anyDeleted || lastDeleted;
    }
    const bool saved = !anyDeleted || shelves->SaveToFile();
    Answer(call, lastDeleted && saved);
  }
  if (badId) throw *badId;
  if (ids.empty()) Answer(call, false);
}

void DeleteTheBook(ScriptCall& call) {
  if (!MayDeleteBooks(call)) return;
  const int id = RecordId(Cleaned(call.Args));
  if (!IsServerBookID(id)) return Answer(call, false);
  std::unique_ptr<ShelfCatalog> shelves = OpenShelves(call.Shelf);
  const bool deleted = shelves->DeleteBookAsk(id) && shelves->SaveToFile();
  Answer(call, deleted);
}

void DeleteBookShell(ScriptCall& call) {
  if (MayChangeShelf(call)) Answer(call, OpenShelves(call.Shelf)->DeleteShelf(Cleaned(call.Args)));
}

// --- Making shelves ---

// A shelf without a name could never be chosen; an existing name, in any
// letter case, is kept once.
bool AddShelf(ScriptCall& call, const std::string& name, bool tell) {
  if (name.empty()) return false;
  std::unique_ptr<ShelfCatalog> shelves = OpenShelves(call.Shelf);
  if (shelves->ShelfExists(name)) {
    if (tell) Current<DialogService>().ShowMessage(kNameExists);
    return false;
  }
  return shelves->AddShelf(name);
}

void CreateBookShell(ScriptCall& call) {
  if (!MayChangeShelf(call)) return;
  std::string name;
  if (!Current<DialogService>().InputQuery(kNewShelfCaption, kNewShelfPrompt, name) || name.empty())
    return Answer(call, false);
  if (name.size() > kMaxShelfName) {
    Current<DialogService>().ShowMessage(kNameTooLong);
    return Answer(call, false);
  }
  Answer(call, AddShelf(call, name, true));
}

void CreateBookShellEx(ScriptCall& call) {
  if (MayChangeShelf(call)) Answer(call, AddShelf(call, Cleaned(call.Args), false));
}

// --- Single books ---

void AddToMdc(ScriptCall& call) {
  const int id = RecordId(Cleaned(call.Args));
  const std::string list = IsServerBookID(id) ? OpenShelves(call.Shelf)->SoundList(id) : std::string();
  if (list.empty()) {
    Current<DialogService>().ShowMessage(kNoSounds);
    return;
  }
  std::string link = "ADDTOMDC " + list;
  call.Page.HandleLink(link);
}

void GetFilePath(ScriptCall& call) { call.Result = Quoted(RecordField(Cleaned(call.Args), kRecordPathField)); }

void CheckBookType(ScriptCall& call) {
  const int id = RecordId(Cleaned(call.Args));
  call.Result = Quoted(IntToStr(IsServerBookID(id) ? OpenShelves(call.Shelf)->BookKind(id) : kNoBookKind));
}

// "0" means that a shelf holds the book of that server id.
void CheckBookExists(ScriptCall& call) {
  const int id = StrToInt(Trim(Cleaned(call.Args)));
  std::string shelf;
  Answer(call, !FindServerBook(*OpenShelves(call.Shelf), id, shelf));
}

constexpr std::array kShelfCommands{
    CommandWord{"CHECKSHELLFILE", CheckShellFile},
    CommandWord{"BOOKSHELLLIST", BookShellList},
    CommandWord{"BOOKLIST", BookList},
    CommandWord{"MOVETHEBOOK", MoveTheBook},
    CommandWord{"MOVEMULTIBOOK", MoveMultiBook},
    CommandWord{"MOVETHEBOOKEX_", MoveTheBookEx},
    CommandWord{"DELETETHEBOOKEX_", DeleteTheBookEx},
    CommandWord{"DELETETHEBOOK", DeleteTheBook},
    CommandWord{"ADDTOMDC", AddToMdc},
    CommandWord{"DELETEBOOKSHELL", DeleteBookShell},
    CommandWord{"CREATEBOOKSHELLEX_", CreateBookShellEx},
    CommandWord{"CREATEBOOKSHELL", CreateBookShell},
    CommandWord{"GETFILEPATH", GetFilePath},
    CommandWord{"CHECKBOOKTYPE", CheckBookType},
    CommandWord{"CHECKBOOKEXISTS", CheckBookExists},
};

}  // namespace

std::span<const CommandWord> ShelfCommands() { return kShelfCommands; }

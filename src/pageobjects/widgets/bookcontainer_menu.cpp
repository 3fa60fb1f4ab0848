// TBookContainer: the shelf and book menus and their commands. Every entry
// runs its own command; the entries under "移动书籍" move the book to the
// shelf at their own place, whatever its name.
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace {

// 新建书架, 删除书架, 打开书籍, 移动书籍, 删除书籍
constexpr char kNewShelf[] = "\xD0\xC2\xBD\xA8\xCA\xE9\xBC\xDC";
constexpr char kDeleteShelf[] = "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xDC";
constexpr char kOpenBookEntry[] = "\xB4\xF2\xBF\xAA\xCA\xE9\xBC\xAE";
constexpr char kMoveBook[] = "\xD2\xC6\xB6\xAF\xCA\xE9\xBC\xAE";
constexpr char kDeleteBook[] = "\xC9\xBE\xB3\xFD\xCA\xE9\xBC\xAE";
constexpr char kSeparator[] = "-";
// The caption handed to AddNewItem for a new shelf; the shelf record then copies whatever caption
// the list gives the item, so the record's name and the caption start out equal.
constexpr char kNewShelfPrefix[] = "Item yes";
// 系统默认的书架，不能删除！
constexpr char kDefaultShelfRefused[] =
    "\xCF\xB5\xCD\xB3\xC4\xAC\xC8\xCF\xB5\xC4\xCA\xE9\xBC\xDC\xA3\xAC\xB2\xBB\xC4\xDC"
    "\xC9\xBE\xB3\xFD\xA3\xA1";
// 您确实要删除这本书吗？
constexpr char kDeleteBookQuestion[] =
    "\xC4\xFA\xC8\xB7\xCA\xB5\xD2\xAA\xC9\xBE\xB3\xFD\xD5\xE2\xB1\xBE\xCA\xE9\xC2\xF0\xA3\xBF";

// True only when the answer is IDYES; any other result of the box counts as a refusal.
bool Confirm(std::string_view text, std::string_view caption) {
  return Current<DialogService>().MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A menu entry that runs `command`, showing what fails.
void Wire(TMenuItem& entry, std::function<void()> command) {
  // The handler owns its own copy of the command, and every command wired here captures the
  // container's this, so the menus that hold these handlers are owned by the container.
  entry.OnClick = [command = std::move(command)] { RunShowingErrors(command); };
}

}  // namespace

// Entries are wired and the list is given the menu before ownership moves to shelfMenu_, because
// Menu.get() is needed while Menu still holds the pointer.
void TBookContainer::SetShelfMenu(std::unique_ptr<TPopupMenu> Menu) {
  Wire(Menu->Add(kNewShelf), [this] { NewShelf(); });
  Wire(Menu->Add(kDeleteShelf), [this] { DeleteShelf(); });
  shelfList_.SetPopupMenu(Menu.get());
  shelfMenu_ = std::move(Menu);
}

void TBookContainer::SetBookMenu(std::unique_ptr<TPopupMenu> Menu) {
  Wire(Menu->Add(kOpenBookEntry), [this] { OpenBook(); });
  // The move entry runs no command itself; RebuildMoveMenu fills it with one sub-entry per shelf.
  moveMenu_ = &Menu->Add(kMoveBook);
  Menu->Add(kSeparator);
  Wire(Menu->Add(kDeleteBook), [this] { DeleteBook(); });
  bookList_.SetPopupMenu(Menu.get());
  bookMenu_ = std::move(Menu);
  // Runs after moveMenu_ is set, so shelves that are already loaded get their sub-entries at once.
  RebuildMoveMenu();
}

void TBookContainer::RebuildMoveMenu() {
  // Nothing to do before SetBookMenu. Each sub-entry captures its index, not the shelf: with
  // shelves A, B, C the entry for C runs MoveBook(2). That is why every shelf addition and
  // deletion rebuilds the menu.
  if (!moveMenu_) return;
  moveMenu_->Clear();
  for (int i = 0; i < shelfList_.Count(); ++i)
    Wire(moveMenu_->Add(shelfList_.GetItem(i)->Caption()), [this, i] { MoveBook(i); });
}

void TBookContainer::NewShelf() {
  TVerticalItem& item = shelfList_.AddNewItem(kNewShelfPrefix);
  auto shelf = std::make_unique<TBookShell>();
  shelf->Name = item.Caption();
  shelf->Created = NowText();
  // The item points at the record that shelves_ owns; push_back moves only the unique_ptr, so this
  // pointer stays valid.
  item.Data = shelf.get();
  shelves_.push_back(std::move(shelf));
  currentShelf_ = &item;
  RebuildMoveMenu();
  // The result is not checked here; a failed save brings back what the file holds.
  Save();
}

void TBookContainer::DeleteShelf() {
  TVerticalItem* item = currentShelf_;
  // Acts only when the current shelf is also the selected one, because DeleteSelected removes the
  // selected item.
  if (!item || item != shelfList_.Selected()) return;
  // The default shelf is recognised by its caption alone.
  if (item->Caption() == kDefaultShelfName) {
    Current<DialogService>().ShowMessage(kDefaultShelfRefused);
    return;
  }
  const TBookShell* shelf = ShelfOf(item);
  // An empty shelf, or an item without a record, is deleted without asking.
  if (shelf && shelf->Count() > 0 && !Confirm(DeleteShelfQuestion(shelf->Name), kDeleteShelf)) return;
  shelfList_.DeleteSelected();
  // The records go with the shelf; the package files stay.
  std::erase_if(shelves_, [shelf](const auto& s) { return s.get() == shelf; });
  RebuildMoveMenu();
  Save();
}

void TBookContainer::OpenBook() {
  if (const TBook* book = BookOf(currentBook_)) Send(messagenames::OpenBook(book->PackagePath));
}

void TBookContainer::DeleteBook() {
  TBookShell* shelf = ShelfOf(currentShelf_);
  const TBook* book = BookOf(currentBook_);
  // Same rule as for shelves: the current book must be the selected item that DeleteSelected
  // removes.
  if (!shelf || !book || currentBook_ != bookList_.Selected()) return;
  if (!Confirm(kDeleteBookQuestion, kDeleteBook)) return;
  bookList_.DeleteSelected();
  std::unique_ptr<TBook> gone = shelf->Extract(book);
  if (!gone) return;
  // The package goes once the file no longer lists the book: a file that
  // cannot be written keeps both.
  LeavingPackages leaving({gone->PackagePath});
  if (Save()) leaving.Delete();
}

void TBookContainer::MoveBook(int shelfIndex) {
  TBookShell* from = ShelfOf(currentShelf_);
  const TBook* book = BookOf(currentBook_);
  TBookShell* to = ShelfOf(shelfList_.GetItem(shelfIndex));
  if (!from || !book || !to || currentBook_ != bookList_.Selected()) return;
  std::unique_ptr<TBook> moved = from->Extract(book);
  if (!moved) return;
  to->Append(std::move(moved));
  // The book leaves the pane, because the pane shows only the current shelf's books.
  bookList_.DeleteSelected();
  Save();
  // currentBook_ pointed at the item just deleted, so it is cleared before the repaint.
  currentBook_ = nullptr;
  Paint();
}

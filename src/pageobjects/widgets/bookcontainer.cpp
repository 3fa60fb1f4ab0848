/*
 * Shows a shelf list above a book list, both drawn into the box's own bitmap and then copied onto
 * the canvas it was lent. SetFileName reads the shelves from a shelf file. shelves_ owns each
 * TBookShell, and each list item's Data points at its shelf or book. The lists report back through
 * four callbacks: choosing a shelf refills the book list, and renames write into the shelf or book
 * and save. Save refuses to write over bytes that changed since they were last read or written. A
 * refused or failed save starts a short timer that clears everything, reads the file again and
 * shows a message.
 */
#include "pageobjects/widgets/bookcontainer.h"

#include <algorithm>
#include <utility>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "pageobjects/shelf/shelffile.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace fs = std::filesystem;

namespace {

// Places and cells of the two lists.
constexpr int kShelfListHeight = 100;
constexpr int kShelfCellWidth = 50, kShelfCellHeight = 70;
constexpr int kBookCellWidth = 85, kBookCellHeight = 160;

// The event texts of the lists begin with these names, which is how ListMessage and ItemChanged
// tell the lists apart; a rename text puts ";;" before the name.
constexpr char kShelfListName[] = "FOLDER";
constexpr char kBookListName[] = "BLIST";
constexpr char kDoubleClick[] = "BOOK DBLCLICK";
// After a save that failed, the shelves read the file again as soon as the
// event loop is back.
constexpr int kReloadDelayMs = 1;
// "无法保存书架：书架文件不能写入，书架的改动没有存下。"
constexpr std::string_view kCannotSaveShelf =
    "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xCA\xE9\xBC\xDC\xA3\xBA\xCA\xE9\xBC\xDC\xCE\xC4\xBC\xFE\xB2\xBB"
    "\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xCA\xE9\xBC\xDC\xB5\xC4\xB8\xC4\xB6\xAF\xC3\xBB\xD3\xD0\xB4\xE6"
    "\xCF\xC2\xA1\xA3";
// "书架文件已在别处改动：书架按文件重新显示，刚才的改动没有存下。"
constexpr std::string_view kShelfChangedElsewhere =
    "\xCA\xE9\xBC\xDC\xCE\xC4\xBC\xFE\xD2\xD1\xD4\xDA\xB1\xF0\xB4\xA6\xB8\xC4\xB6\xAF\xA3\xBA\xCA\xE9\xBC\xDC"
    "\xB0\xB4\xCE\xC4\xBC\xFE\xD6\xD8\xD0\xC2\xCF\xD4\xCA\xBE\xA3\xAC\xB8\xD5\xB2\xC5\xB5\xC4\xB8\xC4\xB6\xAF"
    "\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2\xA1\xA3";

// The pieces of the details texts: CHANGEMSG caption=详细信息;name=" ...
constexpr char kDetailsHead[] = "CHANGEMSG caption=\xCF\xEA\xCF\xB8\xD0\xC5\xCF\xA2;name=\"";
// Closes one name value and gives the item NULL icon and click pairs.
constexpr char kItemEnd[] = "\";icon=\"NULL\";click=\"NULL\";";
// name="创建于, name="共有, 本书籍, name="下载时间, name="作者 , name="类型
constexpr char kCreated[] = "name=\"\xB4\xB4\xBD\xA8\xD3\xDA";
constexpr char kHolds[] = "name=\"\xB9\xB2\xD3\xD0";
constexpr char kBooks[] = "\xB1\xBE\xCA\xE9\xBC\xAE";
constexpr char kDownloaded[] = "name=\"\xCF\xC2\xD4\xD8\xCA\xB1\xBC\xE4";
constexpr char kAuthor[] = "name=\"\xD7\xF7\xD5\xDF ";
constexpr char kKind[] = "name=\"\xC0\xE0\xD0\xCD ";

// A field inside the quotes of a details text: a double quote would end
// the value and let the rest of the field pose as further pairs (a click
// link among them), so it becomes the full-width "＂".
std::string Quoted(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size();) {
    const std::size_t next = gbk::nextChar(field, i);
    // Only a single-byte quote is replaced: nextChar steps over a whole two-byte character, so a
    // trail byte equal to the quote byte is copied unchanged.
    if (next == i + 1 && field[i] == '"') text += "\xA3\xA2";
    else text.append(field.substr(i, next - i));
    i = next;
  }
  return text;
}

// The plain file name at the end of a path as pages write it.
std::string PlainName(std::string_view path) {
  // The last backslash, slash or colon found on a character boundary; with none, the whole path is
  // the name.
  const std::size_t cut = gbk::findLastOf(path, "\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

// The timer is created disabled and is enabled only by a refused or failed Save, so it fires once
// per request.
TBookContainer::TBookContainer() {
  reloadTimer_.SetEnabled(false);
  reloadTimer_.SetInterval(kReloadDelayMs);
  reloadTimer_.SetOnTimer([this] { ReloadAfterFailedSave(); });
  // Both lists share the same four handlers; the text of each event says which list sent it.
  for (TVerticalContainer* list : {&shelfList_, &bookList_}) {
    list->OnGetOrigin = [this](int& x, int& y) { GetOrigin(x, y); };
    list->OnMessage = [this](std::string& text) { ListMessage(text); };
    list->OnItemChanged = [this](const std::string& text, TVerticalItem& item) { ItemChanged(text, item); };
    list->OnGetImage = [this](const std::string& text, std::unique_ptr<TBitmap>& bitmap) { ListImage(text, bitmap); };
  }
  // The book list's top, and both lists' sizes, are set in Paint once the box's size is known.
  shelfList_.Name = kShelfListName;
  shelfList_.SetLeft(1);
  shelfList_.SetTop(1);
  shelfList_.SetItemWidth(kShelfCellWidth);
  shelfList_.SetItemHeight(kShelfCellHeight);
  bookList_.Name = kBookListName;
  bookList_.SetLeft(1);
  bookList_.SetItemWidth(kBookCellWidth);
  bookList_.SetItemHeight(kBookCellHeight);
}

TBookContainer::~TBookContainer() = default;

void TBookContainer::SetWidth(int Width) {
  if (!SetIfChanged(width_, Width)) return;
  Paint();
}

void TBookContainer::SetHeight(int Height) {
  if (!SetIfChanged(height_, Height)) return;
  Paint();
}

void TBookContainer::SetCanvas(TCanvas* Canvas) {
  canvas_ = Canvas;
  shelfList_.SetCanvas(Canvas);
  bookList_.SetCanvas(Canvas);
}

// The lists get the raw pointer before the move, so any edit owned before is destroyed only after
// neither list refers to it.
void TBookContainer::SetEditControl(std::unique_ptr<TEdit> Edit) {
  SetEditControl(Edit.get());
  edit_ = std::move(Edit);
}

// Takes no ownership; an edit already held in edit_ stays owned.
void TBookContainer::SetEditControl(TEdit* Edit) {
  shelfList_.SetEditControl(Edit);
  bookList_.SetEditControl(Edit);
}

void TBookContainer::GetOrigin(int& X, int& Y) const {
  X = left_;
  Y = top_;
}

void TBookContainer::DrawTo(TCanvas& Canvas) const { Canvas.Draw(left_, top_, bitmap_); }

// List sizes change only when the bitmap is resized. For example, a 300 by 400 box gives a 298 by
// 100 shelf list and a 298 by 296 book list starting at y 102.
void TBookContainer::Paint() {
  if (width_ == 0 || height_ == 0) return;
  if (bitmap_.Width() != width_ || bitmap_.Height() != height_) {
    bitmap_.SetSize(width_, height_);
    shelfList_.SetWidth(width_ - 2);
    shelfList_.SetHeight(kShelfListHeight);
    bookList_.SetTop(kShelfListHeight + 2);
    bookList_.SetWidth(width_ - 2);
    bookList_.SetHeight(height_ - kShelfListHeight - 4);
  }
  TCanvas& canvas = bitmap_.Canvas();
  canvas.Brush() = TBrush{clWhite, bsSolid};
  canvas.FillRect({0, 0, width_, height_});
  shelfList_.DrawTo(canvas);
  bookList_.DrawTo(canvas);
  if (canvas_) canvas_->Draw(left_, top_, bitmap_);
}

void TBookContainer::SetFileName(std::string_view FileName) {
  const std::string name = PlainName(FileName);
  // With no name, or no readable file of that name in the system folder, file_ stays empty and
  // Load and Save do nothing.
  file_ = name.empty() ? std::nullopt : pagefiles::InFolder(pagefiles::kSystem, name, pagefiles::Use::Read);
  // The page names the file: a shelf writes only what a page may write,
  // and the shelf file.
  keep_ = file_ && !pagefiles::InFolder(pagefiles::kSystem, name, pagefiles::Use::Write) &&
          !gbk::equalsNoCase(name, installnames::ShelfFile);
  // Paint runs on both paths, so any shelves added before a throw are shown.
  try {
    Load();
  } catch (...) {
    Paint();
    throw;
  }
  Paint();
}

void TBookContainer::Load() {
  if (!file_) return;
  // Taken before reading, so Save can tell whether another writer has changed the file since.
  seen_ = FileBytes();
  TShelfFileRead read;
  try {
    read = ReadShelfFile(*file_, [this](std::unique_ptr<TBookShell> shelf) { AddShelf(std::move(shelf)); });
  } catch (...) {
    // damaged_ stops every later Save from writing over a file that was read only in part.
    damaged_ = true;
    throw;
  }
  if (read == TShelfFileRead::Stopped) {
    damaged_ = true;
    return;
  }
  // A missing file starts out with one default shelf stamped with the current time.
  if (read == TShelfFileRead::Missing) {
    auto shelf = std::make_unique<TBookShell>();
    shelf->Name = kDefaultShelfName;
    shelf->Created = NowText();
    AddShelf(std::move(shelf));
  }
  // Books whose packages went are dropped from the file too.
  Save();
}

bool TBookContainer::Save() {
  // Never writes while a reload is running: Load's closing Save would otherwise write the file it
  // has just read.
  if (!file_ || damaged_ || keep_ || reloading_) return false;
  if (FileBytes() != seen_) {
    // What another writer put there (a book another view shelved) is not
    // written over: the shelves shown go back to the file.
    changedElsewhere_ = true;
    reloadTimer_.SetEnabled(true);
    return false;
  }
  try {
    std::error_code ec;
    // With no shelves the file is removed, with errors ignored through ec, and seen_ is reset to
    // match no bytes.
    if (shelfList_.Count() == 0) {
      fs::remove(*file_, ec);
      seen_.reset();
      return true;
    }
    std::vector<const TBookShell*> shelves;
    for (int i = 0; i < shelfList_.Count(); ++i) {
      const TBookShell* shelf = ShelfOf(shelfList_.GetItem(i));
      // A shelf item whose Data holds no TBookShell stops the save before anything is written.
      if (!shelf) return false;
      shelves.push_back(shelf);
    }
    WriteShelfFile(*file_, shelves);
    // The bytes just written become the new reference for the next comparison.
    seen_ = FileBytes();
    return true;
  } catch (const std::exception&) {
    // The file stayed whole. The shelves shown go back to it once the
    // event that changed them has ended: the item that changed (a rename
    // that ended) may still be running it.
    reloadTimer_.SetEnabled(true);
    return false;
  }
}

// The timer is stopped first so it fires only once. The lists and the current-item pointers are
// cleared before shelves_ is freed, because each item's Data points into it. Errors from Load are
// dropped. std::exchange resets changedElsewhere_ while it chooses the message.
void TBookContainer::ReloadAfterFailedSave() {
  reloadTimer_.SetEnabled(false);
  shelfList_.Clear();
  bookList_.Clear();
  currentShelf_ = currentBook_ = nullptr;
  shelves_.clear();
  reloading_ = true;
  RunDroppingErrors([this] { Load(); });
  reloading_ = false;
  RebuildMoveMenu();
  Paint();
  Current<DialogService>().ShowMessage(std::exchange(changedElsewhere_, false) ? kShelfChangedElsewhere
                                                                               : kCannotSaveShelf);
}

std::optional<std::string> TBookContainer::FileBytes() const { return file_ ? ShelfFileBytes(*file_) : std::nullopt; }

// The item keeps only a raw pointer; shelves_ owns the shelf, and the move menu is rebuilt after
// each addition.
void TBookContainer::AddShelf(std::unique_ptr<TBookShell> shelf) {
  TVerticalItem& item = shelfList_.AddItem(shelf->Name);
  item.Data = shelf.get();
  shelves_.push_back(std::move(shelf));
  RebuildMoveMenu();
}

// any_cast on a pointer yields null when Data holds another type, so a book item gives no shelf.
TBookShell* TBookContainer::ShelfOf(const TVerticalItem* item) {
  TBookShell* const* shelf = item ? std::any_cast<TBookShell*>(&item->Data) : nullptr;
  return shelf ? *shelf : nullptr;
}

TBook* TBookContainer::BookOf(const TVerticalItem* item) {
  TBook* const* book = item ? std::any_cast<TBook*>(&item->Data) : nullptr;
  return book ? *book : nullptr;
}

// A copy is called, so the function that runs stays alive even if the handler reassigns OnMessage.
void TBookContainer::Send(std::string text) {
  if (!OnMessage) return;
  auto send = OnMessage;
  send(text);
}

void TBookContainer::MouseMove(int X, int Y) {
  // The edges count as inside. A point outside sets the -1000 mark, which makes Click and DblClick
  // do nothing; a point inside stores the page coordinates, not the box's.
  const int x = X - left_, y = Y - top_;
  if (x < 0 || y < 0 || x > width_ || y > height_) {
    lastX_ = lastY_ = -1000;
    return;
  }
  lastX_ = X;
  lastY_ = Y;
  shelfList_.MouseMove(x, y);
  bookList_.MouseMove(x, y);
}

void TBookContainer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int x = X - left_, y = Y - top_;
  if (x < 0 || y < 0 || x > width_ || y > height_) return;
  // Both lists get every event in box coordinates.
  shelfList_.MouseDown(Button, Shift, x, y);
  bookList_.MouseDown(Button, Shift, x, y);
  Paint();
}

void TBookContainer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int x = X - left_, y = Y - top_;
  if (x < 0 || y < 0 || x > width_ || y > height_) return;
  shelfList_.MouseUp(Button, Shift, x, y);
  bookList_.MouseUp(Button, Shift, x, y);
  Paint();
}

void TBookContainer::Click() {
  if (lastX_ == -1000) return;
  shelfList_.Click();
  bookList_.Click();
  Paint();
}

void TBookContainer::DblClick() {
  if (lastX_ == -1000) return;
  // Only the book list takes double clicks.
  bookList_.DblClick();
}

void TBookContainer::ListMessage(std::string& text) {
  // A double click asks the owner to open the current book by its package path, then forgets it.
  // Any message from the shelf list empties the book list.
  if (text == kDoubleClick) {
    if (const TBook* book = BookOf(currentBook_)) Send(messagenames::OpenBook(book->PackagePath));
    currentBook_ = nullptr;
  } else if (text.starts_with(kShelfListName)) {
    currentShelf_ = nullptr;
    bookList_.Clear();
    Paint();
  } else {
    currentBook_ = nullptr;
  }
}

void TBookContainer::ItemChanged(const std::string& text, TVerticalItem& item) {
  const std::string renamedShelf = std::string(";;") + kShelfListName;
  const std::string renamedBook = std::string(";;") + kBookListName;
  if (text.starts_with(kShelfListName)) {
    // Choosing the current shelf again keeps the book list. Otherwise the titles are added in
    // shelf order, and the returned items are paired with the books by index.
    if (&item != currentShelf_) {
      bookList_.Clear();
      if (const TBookShell* shelf = ShelfOf(&item)) {
        currentShelf_ = &item;
        Send(ShelfDetails(*shelf));
        std::vector<std::string> titles;
        titles.reserve(static_cast<std::size_t>(shelf->Count()));
        for (int i = 0; i < shelf->Count(); ++i) titles.push_back(shelf->Items(i)->Title);
        const std::vector<TVerticalItem*> items = bookList_.AddItems(titles);
        for (std::size_t i = 0; i < items.size(); ++i) items[i]->Data = shelf->Items(static_cast<int>(i));
      }
    }
  } else if (text.starts_with(renamedShelf)) {
    // The new caption becomes the shelf's name, then the details, the move menu and the file are
    // all brought up to date.
    if (TBookShell* shelf = ShelfOf(&item)) {
      shelf->Name = item.Caption();
      Send(ShelfDetails(*shelf));
      RebuildMoveMenu();
      Save();
    }
  } else if (text.starts_with(renamedBook)) {
    if (TBook* book = BookOf(&item)) {
      book->Title = item.Caption();
      Send(BookDetails(*book));
      Save();
    }
  } else {
    // Any other text comes from choosing a book, which becomes the current one.
    currentBook_ = &item;
    if (const TBook* book = BookOf(&item)) Send(BookDetails(*book));
  }
  Paint();
}

void TBookContainer::ListImage(const std::string& text, std::unique_ptr<TBitmap>& bitmap) {
  if (!OnGetImage) return;
  // A book request may appear anywhere in the text and is looked up by title in the current shelf,
  // then passed on with the package path. A shelf request must start the text and uses
  // FolderPicture when one is set.
  const std::string bookRequest = std::string(kBookListName) + "%%";
  const std::string shelfRequest = std::string(kShelfListName) + "%%";
  if (const std::size_t at = text.find(bookRequest); at != std::string::npos) {
    const TBookShell* shelf = ShelfOf(currentShelf_);
    const TBook* book = shelf ? shelf->FindByTitle(text.substr(at + bookRequest.size())) : nullptr;
    if (book) OnGetImage(bookRequest + book->PackagePath, bitmap);
  } else if (text.starts_with(shelfRequest)) {
    OnGetImage(FolderPicture.empty() ? text : FolderPicture, bitmap);
  }
}

// Each field is a name item closed by kItemEnd and passed through Quoted. For example, a shelf of
// 3 books puts "3" between kHolds and kBooks.
std::string TBookContainer::ShelfDetails(const TBookShell& shelf) const {
  return kDetailsHead + Quoted(shelf.Name) + kItemEnd + kCreated + Quoted(shelf.Created) + kItemEnd + kHolds +
         IntToStr(shelf.Count()) + kBooks + kItemEnd;
}

std::string TBookContainer::BookDetails(const TBook& book) const {
  return kDetailsHead + Quoted(book.Title) + kItemEnd + kCreated + Quoted(book.IssueDate) + kItemEnd + kDownloaded +
         Quoted(book.DownloadTime) + kItemEnd + kAuthor + Quoted(book.Author) + kItemEnd + kKind + Quoted(book.Kind) +
         kItemEnd;
}

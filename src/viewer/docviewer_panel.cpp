// TDOCViewer: what a page's script reaches through the view's own controls
// - the items it added to the popup menu, the shelf popup that moves books
// between shelves - and the focus rule of self-drawn text boxes.
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/controls/popupmenu.h"
#include "platform/eventguard.h"
#include "viewer/bookshelf.h"
#include "viewer/docviewer.h"

namespace {

constexpr std::string_view kRedrawCall = "redrawthepage(0)";
// A shelf record: one leading character, then seven fields each ended by
// ";"; the seventh is the book's id.
constexpr int kRecordIdField = 6;

int recordId(const std::string& record) {
  std::string fields = record.substr(std::min<std::size_t>(1, record.size()));
  for (int i = 0; i < kRecordIdField; ++i) {
    std::size_t end = gbk::find(fields, ';');
    if (end == std::string::npos) return 0;
    fields.erase(0, end + 1);
  }
  return StrToIntDef(Trim(fields.substr(0, gbk::find(fields, ';'))), 0);
}

// Moves one book to the target shelf; saves only when it moved.
bool moveBook(BookShelf& shelves, int id, const std::string& target) {
  std::string from;
  if (!shelves.FindBookByID(id, from) || !shelves.MoveBook(id, from, target)) return false;
  shelves.SaveToFile();
  return true;
}

}  // namespace

void TDOCViewer::HandleMenuClick(TMenuItem& Item) {
  if (script_.Defines("OnMenuClick")) PostRequest(messagenames::RunScript("OnMenuClick(%" + Item.Caption() + "%)"));
}

void TDOCViewer::ShelfMenuClick(TMenuItem& Item) {
  RunDroppingErrors([&] {
    std::string target = Item.Caption();
    std::string redraw = std::string(messagenames::RunLink).append(kRedrawCall);
    if (!PendingBooks.empty()) {
      std::string ids = PendingBooks;
      while (!Trim(ids).empty()) {
        int id = StrToIntDef(Trim(CutItem(ids, ';')), 0);
        // Each book is moved on a freshly read shelf file.
        moveBook(*Current<BookShelves>().Open(ShelfFile), id, target);
      }
      HandleLink(redraw);
    } else if (!PendingBook.empty()) {
      int id = recordId(std::exchange(PendingBook, std::string()));
      if (moveBook(*Current<BookShelves>().Open(ShelfFile), id, target)) HandleLink(redraw);
    }
  });
  ShelfMenu.reset();
}

void TDOCViewer::MoveBookToShelf(const std::string& Record, const std::string& Shelf) {
  if (Record.empty() || Shelf.empty()) return;
  moveBook(*Current<BookShelves>().Open(ShelfFile), recordId(Record), Shelf);
}

void TDOCViewer::EditFocusChanged(std::string& Name) { page_.KeepOneEditFocus(Name); }

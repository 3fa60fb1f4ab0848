#include "viewer/books/shelfchooser.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/controls/popupmenu.h"
#include "platform/eventguard.h"
#include "platform/screen.h"
#include "viewer/books/bookshelf.h"

namespace {

// The id of a shelf record after its leading mark; 0 when it has none.
int recordId(const std::string& record) {
  std::string_view fields = std::string_view(record).substr(gbk::nextChar(record, 0));
  return StrToIntDef(Trim(RecordField(fields, kRecordIdField)), 0);
}

// Moves one book to the target shelf; saves only when it moved, and
// answers false when the file could not keep the move.
bool moveBook(ShelfCatalog& shelves, int id, const std::string& target) {
  std::string from;
  return FindServerBook(shelves, id, from) && shelves.MoveBook(id, from, target) && shelves.SaveToFile();
}

}  // namespace

ShelfChooser::ShelfChooser(const std::string& ShelfFile) : shelfFile_(ShelfFile) {}

ShelfChooser::~ShelfChooser() = default;

void ShelfChooser::ChooseForBook(const std::string& Record, int ID) {
  pendingBook_ = Record;
  pendingBooks_.clear();
  PopUp(ID);
}

void ShelfChooser::ChooseForBooks(const std::string& IDs, int FirstID) {
  pendingBooks_ = IDs;
  pendingBook_.clear();
  PopUp(FirstID);
}

void ShelfChooser::MoveBook(const std::string& Record, const std::string& Shelf) {
  if (Record.empty() || Shelf.empty()) return;
  moveBook(*Current<BookShelves>().Open(shelfFile_), recordId(Record), Shelf);
}

void ShelfChooser::PopUp(int ID) {
  if (!IsServerBookID(ID)) return;
  std::optional<std::string> names = Current<BookShelves>().Open(shelfFile_)->OtherShelfNames(ID);
  if (!names || names->empty()) return;
  menu_.reset();
  menu_ = std::make_unique<TPopupMenu>();
  for (std::size_t start = 0; start < names->size();) {
    const std::size_t end = std::min(gbk::find(*names, ';', start), names->size());
    TMenuItem& item = menu_->Add(names->substr(start, end - start));
    item.OnClick = [this, &item] { Chosen(item); };
    start = end + 1;
  }
  ScreenPoint at = Current<ScreenService>().CursorPos();
  menu_->Popup(at.x, at.y);
}

void ShelfChooser::Chosen(TMenuItem& Item) {
  RunDroppingErrors([&] {
    std::string target = Item.Caption();
    bool moved = false;
    if (!pendingBooks_.empty()) {
      // The shelf file is read once for all the books and saved once when
      // any of them moved: reading and writing it for each book would cost
      // the square of a long list.
      std::unique_ptr<ShelfCatalog> shelves = Current<BookShelves>().Open(shelfFile_);
      std::string_view ids = pendingBooks_;
      bool anyMoved = false;
      while (!TrimView(ids).empty()) {
        int id = StrToIntDef(Trim(CutItem(ids, ';')), 0);
        std::string from;
        if (shelves->FindBookByID(id, from) && shelves->MoveBook(id, from, target)) anyMoved = true;
      }
      if (anyMoved) shelves->SaveToFile();
      moved = true;
    } else if (!pendingBook_.empty()) {
      int id = recordId(std::exchange(pendingBook_, std::string()));
      moved = moveBook(*Current<BookShelves>().Open(shelfFile_), id, target);
    }
    if (moved)
      if (auto redraw = OnMoved) redraw();
  });
  menu_.reset();
}

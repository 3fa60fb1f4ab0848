#pragma once
// The popup of the other shelves through which a page's script moves a
// book, or several, to another shelf. The books wait while the popup is
// up; the shelf chosen moves them on a freshly read shelf file, which is
// saved only when a book moved, and then the page is told to redraw
// itself.
//
// A shelf record carries one leading character, then seven fields each
// ended by ";"; the seventh is the book's id.
#include <functional>
#include <memory>
#include <string>

class TMenuItem;
class TPopupMenu;

class ShelfChooser {
public:
  // `ShelfFile` names the shelf file each time a book moves; it belongs to
  // the owner and outlives the chooser.
  explicit ShelfChooser(const std::string& ShelfFile);
  ~ShelfChooser();
  ShelfChooser(const ShelfChooser&) = delete;
  ShelfChooser& operator=(const ShelfChooser&) = delete;

  // Books moved through the popup; the page redraws itself.
  std::function<void()> OnMoved;

  // One book by its shelf record, whose id is `ID`: the other shelves pop
  // up at the pointer, when there are any.
  void ChooseForBook(const std::string& Record, int ID);
  // Book ids each followed by ";", the first being `FirstID`.
  void ChooseForBooks(const std::string& IDs, int FirstID);
  // Moves the book of a shelf record at once.
  void MoveBook(const std::string& Record, const std::string& Shelf);

  // The popup while it is up; null otherwise.
  TPopupMenu* Menu() const { return menu_.get(); }
  const std::string& PendingBook() const { return pendingBook_; }

private:
  void PopUp(int ID);
  void Chosen(TMenuItem& Item);

  const std::string& shelfFile_;
  // What the choice moves: one shelf record, or book ids each followed by
  // ";".
  std::string pendingBook_;
  std::string pendingBooks_;
  std::unique_ptr<TPopupMenu> menu_;
};

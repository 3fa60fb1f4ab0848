#pragma once
// The bookshelf: a strip of shelves above a pane with the books of the
// chosen shelf, kept in a shelf file. It is no window: it paints into a
// bitmap of its own on the host canvas and takes the host's mouse input
// in host coordinates. The user makes, renames and deletes shelves and
// renames, moves, deletes and opens books; every change is saved at once
// (never over a shelf file that failed to load, nor over one that changed
// since the widget read it: another view that shelved a book it fetched
// meanwhile keeps its record, and the widget shows the file again).
//
// Messages to the owner (OnMessage): "OPENBOOK " and a package path;
// "CHANGEMSG " and a replacement text for the details group of a shelf or
// book in focus. Icons (OnGetImage): "BLIST%%" and a book's package path,
// FolderPicture (or "FOLDER%%" and the shelf's name) for shelves.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "pageobjects/shelf/bookshell.h"
#include "pageobjects/widgets/verticalcontainer.h"
#include "platform/bitmap.h"
#include "platform/controls/edit.h"
#include "platform/controls/popupmenu.h"
#include "platform/mouse.h"
#include "platform/timer.h"

class TCanvas;

class TBookContainer {
public:
  TBookContainer();
  ~TBookContainer();
  TBookContainer(const TBookContainer&) = delete;
  TBookContainer& operator=(const TBookContainer&) = delete;

  // The picture name of every shelf icon; empty: the shelf list's request.
  std::string FolderPicture;
  TSendMessage OnMessage;
  // The owner gives a new picture or none; the icon lists free it.
  std::function<void(const std::string& Text, std::unique_ptr<TBitmap>& Bitmap)> OnGetImage;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const TBitmap& Bitmap() const { return bitmap_; }
  TVerticalContainer& ShelfList() { return shelfList_; }
  TVerticalContainer& BookList() { return bookList_; }
  TVerticalItem* CurrentShelf() const { return currentShelf_; }
  TVerticalItem* CurrentBook() const { return currentBook_; }
  // The "移动书籍" entry of the book menu; none before the menu is set.
  TMenuItem* MoveMenu() const { return moveMenu_; }
  TPopupMenu* ShelfMenu() const { return shelfMenu_.get(); }
  TPopupMenu* BookMenu() const { return bookMenu_.get(); }
  // The shelf file in use; none when the name was refused.
  const std::optional<std::filesystem::path>& ShelfFile() const { return file_; }

  // Place on the host canvas; no repaint.
  void SetLeft(int Left) { left_ = Left; }
  void SetTop(int Top) { top_ = Top; }
  void SetWidth(int Width);
  void SetHeight(int Height);
  // The host canvas, for the widget and both lists (not owned).
  void SetCanvas(TCanvas* Canvas);
  // The rename edit for both lists; the widget keeps it.
  void SetEditControl(std::unique_ptr<TEdit> Edit);
  // The same with an edit that its owner keeps and frees after the widget.
  void SetEditControl(TEdit* Edit);
  // Add their entries; the widget keeps the menus.
  void SetShelfMenu(std::unique_ptr<TPopupMenu> Menu);
  void SetBookMenu(std::unique_ptr<TPopupMenu> Menu);
  // The shelf file named by the page: only its plain file name counts,
  // below the install folder's "system" folder. Loads the shelves (a
  // missing file gives the default shelf) and paints. A count or book id
  // that is no whole number throws EConvertError after the shelves before
  // it were added.
  void SetFileName(std::string_view FileName);

  void Paint();
  void DrawTo(TCanvas& Canvas) const;
  // Left and Top: the lists' origin.
  void GetOrigin(int& X, int& Y) const;

  // Host coordinates; Click and DblClick act at the last point.
  void MouseMove(int X, int Y);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void Click();
  void DblClick();

  // The menu commands, by entry.
  void NewShelf();
  void DeleteShelf();
  void OpenBook();
  void DeleteBook();
  // To the shelf at that place of the shelf list.
  void MoveBook(int shelfIndex);

private:
  void Load();
  // Writes the shelves to the file; false when it wrote nothing. A failure,
  // or a file changed elsewhere, brings back what the file holds
  // (ReloadAfterFailedSave).
  bool Save();
  void ReloadAfterFailedSave();
  // The file's bytes now; none when it is missing or cannot be read.
  std::optional<std::string> FileBytes() const;
  void AddShelf(std::unique_ptr<TBookShell> shelf);
  void RebuildMoveMenu();
  void ListMessage(std::string& text);
  void ItemChanged(const std::string& text, TVerticalItem& item);
  void ListImage(const std::string& text, std::unique_ptr<TBitmap>& bitmap);
  void Send(std::string text);
  static TBookShell* ShelfOf(const TVerticalItem* item);
  static TBook* BookOf(const TVerticalItem* item);
  std::string ShelfDetails(const TBookShell& shelf) const;
  std::string BookDetails(const TBook& book) const;

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TBitmap bitmap_;
  TCanvas* canvas_ = nullptr;
  std::optional<std::filesystem::path> file_;
  // The shelf file failed to load: it is never written over.
  bool damaged_ = false;
  // The file is the reader's own and not its shelf file: it is read only.
  bool keep_ = false;
  // The shelves are read again after a failed save; nothing is written.
  bool reloading_ = false;
  // The file's bytes as the widget last read or wrote them: a save finds
  // out by them whether another writer changed the file meanwhile.
  std::optional<std::string> seen_;
  // Why the shelves are read again: the file changed elsewhere, or it could
  // not be written.
  bool changedElsewhere_ = false;
  TTimer reloadTimer_;
  std::unique_ptr<TEdit> edit_;
  std::unique_ptr<TPopupMenu> shelfMenu_;
  std::unique_ptr<TPopupMenu> bookMenu_;
  TMenuItem* moveMenu_ = nullptr;
  // The records that the shelf items show, in no particular order.
  std::vector<std::unique_ptr<TBookShell>> shelves_;
  TVerticalContainer shelfList_;
  TVerticalContainer bookList_;
  TVerticalItem* currentShelf_ = nullptr;
  TVerticalItem* currentBook_ = nullptr;
  int lastX_ = -1000;
  int lastY_ = -1000;
};

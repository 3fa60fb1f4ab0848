#pragma once
// An icon list that is no window: items (an icon over a wrapped caption)
// fill columns from top to bottom and the columns run from left to right;
// the list scrolls horizontally with a self-drawn scroll bar. It paints
// into a bitmap of its own, drawn on the owner's canvas, and takes the
// owner's mouse input in the owner's coordinates. One item at a time is
// selected; the selected item is renamed in place with the owner's edit.
//
// Messages, Name being the list's name:
// - OnMessage: Name ";;CLR" when the selection is cleared; "BOOK DBLCLICK"
//   on a double click on an item;
// - OnItemChanged: Name ";;" caption when an item is selected, ";;" Name
//   ";;" caption when an item was renamed;
// - OnItemDestroyed: Name ";;" caption when an item is freed;
// - OnGetImage: Name "%%" caption for an item's icon; the owner gives a new
//   picture or none, and the list frees it after painting.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/events.h"
#include "pageobjects/widgets/selfscrollbar.h"
#include "pageobjects/widgets/verticalitem.h"
#include "platform/bitmap.h"
#include "platform/mouse.h"
#include "platform/timer.h"

class TCanvas;
class TEdit;
class TPopupMenu;

class TVerticalContainer {
public:
  TVerticalContainer();
  ~TVerticalContainer();
  TVerticalContainer(const TVerticalContainer&) = delete;
  TVerticalContainer& operator=(const TVerticalContainer&) = delete;

  // The prefix of messages and icon requests.
  std::string Name;
  // Lent to the scroll bar when it is made; none: no auto-repeat.
  std::unique_ptr<TTimer> RepeatTimer;
  std::function<void(const std::string& Text, std::unique_ptr<TBitmap>& Bitmap)> OnGetImage;
  // The owner's position on the canvas.
  std::function<void(int& X, int& Y)> OnGetOrigin;
  TSendMessage OnMessage;
  std::function<void(const std::string& Text, TVerticalItem& Item)> OnItemDestroyed;
  std::function<void(const std::string& Text, TVerticalItem& Item)> OnItemChanged;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int ItemWidth() const { return itemWidth_; }
  int ItemHeight() const { return itemHeight_; }
  int ScrollOffset() const { return scrollOffset_; }
  int ContentWidth() const { return contentWidth_; }
  const TselfScrollBar* ScrollBar() const { return scrollBar_.get(); }
  const TBitmap& Bitmap() const { return bitmap_; }
  TEdit* EditControl() const { return edit_; }

  void SetCanvas(TCanvas* Canvas) { canvas_ = Canvas; }
  // Relative to the owner's origin; no repaint.
  void SetLeft(int Left) { left_ = Left; }
  void SetTop(int Top) { top_ = Top; }
  void SetWidth(int Width);
  void SetHeight(int Height);
  void SetItemWidth(int ItemWidth);
  void SetItemHeight(int ItemHeight);
  // The owner's; neither is owned.
  void SetEditControl(TEdit* Edit) { edit_ = Edit; }
  void SetPopupMenu(TPopupMenu* Menu) { menu_ = Menu; }

  TVerticalItem& AddItem(const std::string& Caption);
  // AddItem for every caption in order, with one repaint at the end: a
  // repaint places every item, so one for each of many items would cost
  // the square of their number. Gives the new items in order.
  std::vector<TVerticalItem*> AddItems(const std::vector<std::string>& Captions);
  // Adds an item captioned with the prefix and the item count (made unique
  // with "_N"), selects it and begins its rename.
  TVerticalItem& AddNewItem(const std::string& Prefix);
  // Frees the selected item; nothing when none is selected.
  void DeleteSelected();
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  // None outside 0 .. Count - 1.
  TVerticalItem* GetItem(int Index) const;
  // Whole captions compared without regard to case.
  TVerticalItem* FindItem(const std::string& Caption) const;
  bool NameExists(const std::string& Caption) const { return FindItem(Caption) != nullptr; }
  // Whether an item other than `Except` has the caption, compared as above.
  bool NameTaken(const std::string& Caption, const TVerticalItem* Except) const;
  TVerticalItem* Selected() const { return selected_; }
  TVerticalItem* Hovered() const { return hovered_; }
  int SelectedCount() const { return selectedCount_; }

  void Paint();
  void DrawTo(TCanvas& Canvas) const;
  // The owner's origin plus Left and Top.
  void GetOrigin(int& X, int& Y) const;

  // Points relative to the owner's origin; points outside the list are
  // ignored. Click and DblClick act at the last point. A right press
  // selects the item under the pointer (none: the selection is cleared),
  // and the right release pops the menu for it.
  void MouseMove(int X, int Y);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void Click();
  void DblClick();
  void ScrollTo(int Position);

private:
  friend class TVerticalItem;
  // Reports of the items.
  void ItemSelected(TVerticalItem& item);
  void ItemDeselected();
  void ItemRenamed(TVerticalItem& item);
  void ItemDestroyed(TVerticalItem& item);
  std::unique_ptr<TBitmap> RequestImage(const std::string& caption);
  void Send(std::string text);
  void Select(TVerticalItem* item);
  void ClearSelection();
  bool Inside(int& X, int& Y) const;
  // In list coordinates: the item whose painted bounds hold the point.
  TVerticalItem* ItemAt(int X, int Y) const;
  bool OnScrollBar(int Y) const;
  void RightPress(int X, int Y);
  void PlaceScrollBar();
  TVerticalItem& Append(const std::string& caption);

  int left_ = 0;
  int top_ = 0;
  int width_ = 100;
  int height_ = 100;
  int itemWidth_ = 50;
  int itemHeight_ = 70;
  std::vector<std::unique_ptr<TVerticalItem>> items_;
  TVerticalItem* selected_ = nullptr;
  TVerticalItem* hovered_ = nullptr;
  std::int16_t selectedCount_ = 0;
  int lastX_ = -1000;
  int lastY_ = -1000;
  int scrollOffset_ = 0;
  int contentWidth_ = 0;
  TBitmap bitmap_;
  std::unique_ptr<TselfScrollBar> scrollBar_;
  TCanvas* canvas_ = nullptr;
  TEdit* edit_ = nullptr;
  TPopupMenu* menu_ = nullptr;
};

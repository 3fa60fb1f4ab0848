/*
 * Keeps an owned, ordered list of icon items laid out in columns, paints them into its own bitmap
 * and routes the owner's mouse input to selection, in-place rename, a popup menu and a horizontal
 * scroll bar made on first overflow. Items report selection, rename and destruction through the
 * private Item* methods, which turn them into owner messages. Paint places every item again, so
 * ItemAt only sees the layout of the last paint. selectedCount_ counts selected items, so the
 * cleared message goes out only when it falls to zero.
 */
#include "pageobjects/widgets/verticalcontainer.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "platform/canvas.h"
#include "platform/controls/popupmenu.h"
#include "platform/screen.h"

namespace {

// Pixels around and between the cells.
constexpr int kCellGap = 5;
constexpr char kCleared[] = ";;CLR";
constexpr char kDoubleClick[] = "BOOK DBLCLICK";
constexpr char kUniqueSuffix[] = "_N";

// Runs an owner's handler whose failure must not stop the list.
template <class Work>
void Quietly(Work&& work) {
  // Any exception from the owner's handler is swallowed, so a failing handler cannot leave a
  // deletion or clear half done.
  try {
    work();
  } catch (...) {
  }
}

}  // namespace

TVerticalContainer::TVerticalContainer() = default;

// The owner is going away: its handlers hear nothing more.
TVerticalContainer::~TVerticalContainer() {
  // Handlers are dropped before the items die, so the items freed from gone at the end of this
  // body report their destruction to nobody.
  OnItemDestroyed = nullptr;
  OnItemChanged = nullptr;
  OnMessage = nullptr;
  hovered_ = selected_ = nullptr;
  auto gone = std::move(items_);
  items_.clear();
}

void TVerticalContainer::SetWidth(int Width) {
  // SetIfChanged gives false for an unchanged value, so setting the same size does not repaint.
  if (!SetIfChanged(width_, Width)) return;
  Paint();
}

void TVerticalContainer::SetHeight(int Height) {
  if (!SetIfChanged(height_, Height)) return;
  Paint();
}

void TVerticalContainer::SetItemWidth(int ItemWidth) {
  if (!SetIfChanged(itemWidth_, ItemWidth)) return;
  Paint();
}

void TVerticalContainer::SetItemHeight(int ItemHeight) {
  if (!SetIfChanged(itemHeight_, ItemHeight)) return;
  Paint();
}

TVerticalItem& TVerticalContainer::Append(const std::string& caption) {
  // Append only stores the item and callers repaint, which lets AddItems add many items with one
  // paint; the returned reference outlives later push_backs because each item sits behind its own
  // unique_ptr.
  auto item = std::make_unique<TVerticalItem>(*this);
  item->caption_ = caption;
  TVerticalItem& added = *item;
  items_.push_back(std::move(item));
  return added;
}

TVerticalItem& TVerticalContainer::AddItem(const std::string& Caption) {
  TVerticalItem& added = Append(Caption);
  Paint();
  return added;
}

std::vector<TVerticalItem*> TVerticalContainer::AddItems(const std::vector<std::string>& Captions) {
  std::vector<TVerticalItem*> added;
  added.reserve(Captions.size());
  items_.reserve(items_.size() + Captions.size());
  for (const std::string& caption : Captions) added.push_back(&Append(caption));
  Paint();
  return added;
}

TVerticalItem& TVerticalContainer::AddNewItem(const std::string& Prefix) {
  // Example: Prefix "Book" with three items gives "Book3"; while that name exists, in any case,
  // "_N" is appended, as in "Book3_N".
  std::string caption = Prefix + IntToStr(Count());
  while (NameExists(caption)) caption += kUniqueSuffix;
  TVerticalItem& item = AddItem(caption);
  // When the columns are wider than the list, the new last item would be out of view, so the bar
  // moves to its end before the item is selected and renamed.
  if (contentWidth_ > width_ && scrollBar_) scrollBar_->ScrollToEnd();
  Select(&item);
  // BeginRename places the edit from the caption position and bounds that AddItem's paint gave the
  // item.
  item.BeginRename(edit_);
  Paint();
  return item;
}

void TVerticalContainer::DeleteSelected() {
  TVerticalItem* gone = selected_;
  if (!gone) return;
  // Deselecting first lets the item commit any rename and report while it is still in the list;
  // hovered_ is cleared so no pointer to the freed item stays.
  Select(nullptr);
  if (hovered_ == gone) hovered_ = nullptr;
  auto it = std::find_if(items_.begin(), items_.end(), [gone](const auto& item) { return item.get() == gone; });
  if (it != items_.end()) {
    // The owning pointer is taken out before erasing, so the item's destructor and its
    // OnItemDestroyed report run after the vector no longer holds it.
    std::unique_ptr<TVerticalItem> freed = std::move(*it);
    items_.erase(it);
  }
  // One column width comes off the scroll offset, never below 0; Paint resets it to 0 if the
  // content then fits.
  if (scrollOffset_ > 0) scrollOffset_ = std::max(0, scrollOffset_ - (itemWidth_ + kCellGap));
  Paint();
}

void TVerticalContainer::Clear() {
  // Items are not deselected one by one: the count is reset directly and one cleared message goes
  // out, only when something was selected.
  hovered_ = selected_ = nullptr;
  const bool hadSelection = selectedCount_ != 0;
  selectedCount_ = 0;
  if (hadSelection) Quietly([&] { Send(Name + kCleared); });
  auto gone = std::move(items_);
  items_.clear();
  gone.clear();
  Paint();
}

TVerticalItem* TVerticalContainer::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? items_[static_cast<std::size_t>(Index)].get() : nullptr;
}

TVerticalItem* TVerticalContainer::FindItem(const std::string& Caption) const {
  for (const auto& item : items_)
    if (gbk::equalsNoCase(item->Caption(), Caption)) return item.get();
  return nullptr;
}

bool TVerticalContainer::NameTaken(const std::string& Caption, const TVerticalItem* Except) const {
  return std::any_of(items_.begin(), items_.end(), [&](const auto& item) {
    return item.get() != Except && gbk::equalsNoCase(item->Caption(), Caption);
  });
}

void TVerticalContainer::ItemSelected(TVerticalItem& item) {
  ++selectedCount_;
  // Example: list "Shelf" selecting item "Book1" sends "Shelf;;Book1".
  if (OnItemChanged) Quietly([&] { OnItemChanged(Name + ";;" + item.Caption(), item); });
}

void TVerticalContainer::ItemDeselected() {
  // Switching from A to B deselects A first, so the count reaches 0 and Name ";;CLR" goes out
  // before B's OnItemChanged.
  if (--selectedCount_ == 0) Quietly([&] { Send(Name + kCleared); });
}

void TVerticalContainer::ItemRenamed(TVerticalItem& item) {
  // The new name shows at once, before the owner draws the list.
  Paint();
  if (OnItemChanged) OnItemChanged(";;" + Name + ";;" + item.Caption(), item);
}

void TVerticalContainer::ItemDestroyed(TVerticalItem& item) {
  if (OnItemDestroyed) Quietly([&] { OnItemDestroyed(Name + ";;" + item.Caption(), item); });
}

std::unique_ptr<TBitmap> TVerticalContainer::RequestImage(const std::string& caption) {
  std::unique_ptr<TBitmap> picture;
  if (OnGetImage) OnGetImage(Name + "%%" + caption, picture);
  return picture;
}

void TVerticalContainer::Send(std::string text) {
  if (!OnMessage) return;
  // A copy is called, so a handler that replaces OnMessage does not destroy the function while it
  // runs.
  auto send = OnMessage;
  send(text);
}

void TVerticalContainer::Select(TVerticalItem* item) {
  TVerticalItem* old = selected_;
  if (old == item) return;
  // selected_ reads as none while the old item commits its rename and reports its deselection,
  // both of which can repaint and send messages.
  selected_ = nullptr;
  if (old) old->SetSelected(false);
  selected_ = item;
  if (item) item->SetSelected(true);
}

void TVerticalContainer::ClearSelection() { Select(nullptr); }

void TVerticalContainer::GetOrigin(int& X, int& Y) const {
  X = Y = 0;
  if (OnGetOrigin) OnGetOrigin(X, Y);
  X += left_;
  Y += top_;
}

void TVerticalContainer::DrawTo(TCanvas& Canvas) const { Canvas.Draw(left_, top_, bitmap_); }

void TVerticalContainer::Paint() {
  bitmap_.SetSize(width_ - 2, height_ - 2);
  TCanvas& canvas = bitmap_.Canvas();
  canvas.Brush() = TBrush{clWhite, bsSolid};
  canvas.Pen() = TPen{clSilver};
  canvas.Rectangle(0, 0, width_ - 1, height_ - 1);

  // Items fill a column top to bottom and a new column starts when another cell would not fit;
  // items outside the view get hidden bounds so ItemAt skips them.
  const bool wasScrolled = scrollOffset_ != 0;
  contentWidth_ = 0;
  if (items_.empty()) {
    scrollOffset_ = 0;
  } else {
    int x = kCellGap - scrollOffset_, y = kCellGap;
    for (const auto& item : items_) {
      // Hidden when the item starts past the right or bottom edge less the gap, or lies wholly
      // left of or above the view.
      if (x + kCellGap >= width_ || y + kCellGap >= height_ || x < -itemWidth_ || y < -itemHeight_) item->HideBounds();
      else item->Paint(x, y, canvas, itemWidth_);
      // The rightmost cell edge without scrolling: columns of width 50 at x 5, 60 and 115 give
      // 165.
      contentWidth_ = std::max(contentWidth_, x + itemWidth_ + scrollOffset_);
      // Example: with height 200, item height 70 and gap 5, y goes 5 then 80, and the third item
      // starts a new column since 140 + 80 + 10 is not under 200.
      if (2 * itemHeight_ + y + 2 * kCellGap < height_) {
        y += itemHeight_ + kCellGap;
      } else {
        x += itemWidth_ + kCellGap;
        y = kCellGap;
      }
    }
    if (contentWidth_ > width_) PlaceScrollBar();
    else scrollOffset_ = 0;
  }
  // RepeatTimer goes to the first bar without a timer and is empty afterwards.
  if (scrollBar_ && !scrollBar_->Timer() && RepeatTimer) scrollBar_->SetTimer(std::move(RepeatTimer));
  // The items were placed for the old offset.
  if (wasScrolled && scrollOffset_ == 0 && !items_.empty()) {
    // This repeat happens once: the second pass starts at offset 0, so wasScrolled is false.
    Paint();
    return;
  }
  if (canvas_) {
    int x = 0, y = 0;
    GetOrigin(x, y);
    canvas_->Draw(x, y, bitmap_);
  }
}

void TVerticalContainer::PlaceScrollBar() {
  if (!scrollBar_) {
    scrollBar_ = std::make_unique<TselfScrollBar>();
    scrollBar_->SetMax(0);
    scrollBar_->OnScroll = [this](TselfScrollBar&, std::uint8_t, int& position) { ScrollTo(position); };
  }
  TselfScrollBar& bar = *scrollBar_;
  bar.SetSmallStep(itemWidth_);
  // The old position is scaled to keep the same fraction scrolled: 100 of max 400 becomes 200 for
  // content 800 wide; the 64-bit product avoids int overflow.
  const int kept = bar.Position() != 0 && bar.Max() != 0
                       ? static_cast<int>(std::int64_t{bar.Position()} * contentWidth_ / bar.Max())
                       : 0;
  // Max is zeroed while the bar is moved and resized and set to the content width last.
  bar.SetMax(0);
  bar.SetPageSize(width_);
  bar.SetVertical(0);
  bar.SetLeft(0);
  bar.SetTop(height_ - bar.Height());
  bar.SetWidth(width_);
  bar.SetMax(contentWidth_);
  if (kept != 0) bar.SetPosition(kept);
  bar.DrawTo(bitmap_.Canvas());
}

void TVerticalContainer::ScrollTo(int Position) {
  scrollOffset_ = std::max(Position, 0);
  Paint();
}

bool TVerticalContainer::Inside(int& X, int& Y) const {
  // X and Y are turned into list coordinates in place for the caller; the edges count as inside.
  X -= left_;
  Y -= top_;
  return X >= 0 && X <= width_ && Y >= 0 && Y <= height_;
}

TVerticalItem* TVerticalContainer::ItemAt(int X, int Y) const {
  for (const auto& item : items_) {
    const TRect& b = item->Bounds();
    if (X >= b.Left && X <= b.Right && Y >= b.Top && Y <= b.Bottom) return item.get();
  }
  return nullptr;
}

bool TVerticalContainer::OnScrollBar(int Y) const {
  // The bar counts only while the content overflows, and anything at or below its top is taken as
  // the bar.
  return scrollBar_ && contentWidth_ > width_ && Y >= scrollBar_->Top();
}

void TVerticalContainer::MouseMove(int X, int Y) {
  if (!Inside(X, Y)) {
    // -1000 marks the pointer as outside, which makes Click and DblClick do nothing.
    lastX_ = lastY_ = -1000;
    return;
  }
  lastX_ = X;
  lastY_ = Y;
  hovered_ = ItemAt(X, Y);
  if (!hovered_ && scrollBar_) scrollBar_->MouseMove(X, Y);
}

void TVerticalContainer::MouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  if (!Inside(X, Y)) return;
  if (Button == mbRight) return RightPress(X, Y);
  // A left press on the selected item does nothing unless it is being renamed; then a press above
  // the caption commits the name, while one on the caption falls through to the bar.
  if (selected_ && selected_ == hovered_) {
    if (!selected_->Renaming()) return;
    if (Y < selected_->CaptionTop()) {
      selected_->CommitRename();
      Paint();
      return;
    }
  } else if (selected_ && selected_->Renaming()) {
    selected_->CommitRename();
    Paint();
  }
  if (scrollBar_) scrollBar_->MouseDown();
}

// The menu that the release pops acts on what lies under the pointer: the
// item there becomes the selected one, and a press on no item clears the
// selection (a press on the scroll bar leaves it).
void TVerticalContainer::RightPress(int X, int Y) {
  lastX_ = X;
  lastY_ = Y;
  hovered_ = ItemAt(X, Y);
  if (!hovered_ && OnScrollBar(Y)) return;
  if (hovered_ == selected_) return;
  Select(hovered_);
  Paint();
}

void TVerticalContainer::MouseUp(TMouseButton Button, TShiftState, int X, int Y) {
  if (!Inside(X, Y)) return;
  if (Button != mbRight) {
    if (scrollBar_) scrollBar_->MouseUp();
    return;
  }
  if (!menu_) return;
  // A menu of two entries (make, delete) always shows, its second entry
  // only usable with a selection; other menus need a selection.
  if (menu_->Count() == 2) menu_->Items(1).SetEnabled(selected_ != nullptr);
  else if (!selected_) return;
  const ScreenPoint at = Current<ScreenService>().CursorPos();
  menu_->Popup(at.x, at.y);
}

void TVerticalContainer::Click() {
  if (lastX_ == -1000) return;
  // Acts at the point of the last move: another item is selected, a click on the selected item's
  // caption starts renaming, one on the bar steps it, and one on empty space clears the selection.
  if (hovered_ && hovered_ != selected_) {
    Select(hovered_);
  } else if (hovered_) {
    if (lastY_ >= hovered_->CaptionTop()) hovered_->BeginRename(edit_);
  } else if (OnScrollBar(lastY_)) {
    scrollBar_->Step();
  } else {
    ClearSelection();
  }
  Paint();
}

void TVerticalContainer::DblClick() {
  if (lastX_ == -1000) return;
  if (!hovered_) {
    ClearSelection();
    Paint();
    return;
  }
  Select(hovered_);
  Paint();
  // The double-click message carries no list name.
  Send(kDoubleClick);
}

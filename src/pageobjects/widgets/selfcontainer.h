#pragma once
// One collapsible group of a group stack: a caption bar with an expand and
// collapse button over a list of items. It paints into a bitmap of its own
// that the stack draws; mouse points come in the stack's coordinates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "pageobjects/widgets/sayitem.h"
#include "platform/bitmap.h"
#include "platform/mouse.h"

class TCanvas;

class TSelfContainer {
public:
  // The caption bar's height; a collapsed group is this high.
  static constexpr int kBarHeight = 28;
  // Where the first item starts.
  static constexpr int kFirstItemTop = 34;

  TSelfContainer();
  ~TSelfContainer();
  TSelfContainer(const TSelfContainer&) = delete;
  TSelfContainer& operator=(const TSelfContainer&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Expanded() const { return expanded_; }
  TColor CaptionColor() const { return captionColor_; }
  const std::string& Caption() const { return caption_; }
  bool BarHot() const { return barHot_; }
  const TSayItem* HotItem() const { return hotItem_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const TSayItem& Item(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  const TBitmap& Bitmap() const { return bitmap_; }

  // What an item is made of.
  struct ItemTexts {
    std::string Name, ClickText, IconName;
  };
  // Lays the items out below the last one, in order, and repaints once:
  // the group's picture holds every item, so a repaint for each would cost
  // the square of their number.
  void AddItems(const std::vector<ItemTexts>& Items);
  // Frees the items; the group is as high as its caption bar.
  void Clear();
  void SetCaption(const std::string& Caption);
  void SetCaptionColor(TColor Color);
  void SetExpanded(bool Expanded);
  // A new width lays the items of an expanded group out again.
  void SetWidth(int Width);
  void SetHeight(int Height);
  // The place inside the stack; the picture does not depend on it.
  void SetLeft(int Left) { left_ = Left; }
  void SetTop(int Top) { top_ = Top; }
  void SetBarHot(bool Hot);
  void Paint();
  // Draws the bitmap at (Left, Top).
  void PaintTo(TCanvas& Canvas) const;
  // Stack coordinates.
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseLeave();
  // Toggles the group on its caption bar, sends a hot item's click text.
  void Click();

  // The stack's Paint; not raised while Painting is set.
  std::function<void()> OnChange;
  TSendOut OnClick;
  TIconRequest OnImageRequest;
  // Set by the stack while it paints the group.
  bool Painting = false;

private:
  void LayOut(TSayItem& item, const TSayItem* previous);
  // Sets the height and fits the bitmap to it without painting (the
  // caller paints once, when all has changed); true when the bitmap changed.
  bool fitHeight(int Height);
  int ItemsBottom() const;
  void RequestIcon(const std::string& Name, std::unique_ptr<TBitmap>& Bitmap);

  TBitmap bitmap_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 100;
  int height_ = 29;
  bool expanded_ = false;
  TColor captionColor_ = clSilver;
  std::string caption_ = "This one!";
  std::vector<std::unique_ptr<TSayItem>> items_;
  TSayItem* hotItem_ = nullptr;
  bool barHot_ = false;
};

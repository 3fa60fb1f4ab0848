/*
 * Draws a collapsible group into its own bitmap: a caption bar kBarHeight high with a chevron,
 * and, when expanded, the items below one another. Items are laid out only when added or when the
 * width changes; Paint redraws them at the Bounds stored then. Mouse moves set barHot_ or
 * hotItem_, which Paint shows as a raised frame or as underlined blue text. Click either toggles
 * the group or passes the hot item's click text to OnClick. Every visible change ends in Paint,
 * which also raises OnChange unless Painting is set, and updates the cursor.
 */
#include "pageobjects/widgets/selfcontainer.h"

#include "base/setifchanged.h"
#include "platform/canvas.h"
#include "platform/cursor.h"

namespace {

constexpr TColor kChevronColor = 0x252525;
constexpr TColor kFrameLight = 0xEFEFEF;
constexpr TColor kFrameShadow = 0x888888;
// Pixels below an item before the next one, and below the last one.
constexpr int kItemGap = 6;

// The list must hold at least one point; the pen moves to the first and draws a line to each later
// one.
void Polyline(TCanvas& canvas, std::initializer_list<TPoint> points) {
  auto p = points.begin();
  canvas.MoveTo(p->X, p->Y);
  for (++p; p != points.end(); ++p) canvas.LineTo(p->X, p->Y);
}

}  // namespace

// The bitmap takes the initial size at once, so Paint and PaintTo have a surface from the start.
TSelfContainer::TSelfContainer() { bitmap_.SetSize(width_, height_); }

TSelfContainer::~TSelfContainer() = default;

void TSelfContainer::RequestIcon(const std::string& Name, std::unique_ptr<TBitmap>& Bitmap) {
  if (OnImageRequest) OnImageRequest(Name, Bitmap);
}

// Needs at least one item; every caller either checks items_ or has just added one.
int TSelfContainer::ItemsBottom() const { return items_.back()->Bounds.Bottom + kItemGap; }

// Items take 90 per cent of the width, centred in steps of whole per cent.
void TSelfContainer::LayOut(TSayItem& item, const TSayItem* previous) {
  // The margin is 5 times the whole per cents: width 250 gives 10, so the first item starts at 10
  // and is 230 wide.
  const int margin = 5 * (width_ / 100);
  // Later items copy the previous item's left and width from its Bounds and start kItemGap below
  // its last line.
  const int left = previous ? previous->Bounds.Left : margin;
  const int top = previous ? previous->Bounds.Bottom + kItemGap : kFirstItemTop;
  const int width = previous ? previous->Bounds.Width() + 1 : width_ - 2 * margin;
  item.PaintAt(left, top, bitmap_.Canvas(), width);
}

void TSelfContainer::AddItems(const std::vector<ItemTexts>& Items) {
  if (Items.empty()) return;
  for (const ItemTexts& texts : Items) {
    auto item = std::make_unique<TSayItem>();
    // The handler captures this; the items live in items_, so they never outlive the container.
    item->OnImageRequest = [this](const std::string& name, std::unique_ptr<TBitmap>& bitmap) {
      RequestIcon(name, bitmap);
    };
    item->Name = texts.Name;
    item->ClickText = texts.ClickText;
    item->IconName = texts.IconName;
    item->IconMode = TSayItem::imAsk;
    LayOut(*item, items_.empty() ? nullptr : items_.back().get());
    items_.push_back(std::move(item));
  }
  // Items are laid out even while collapsed; the height only takes them in when expanded.
  fitHeight(expanded_ ? ItemsBottom() : kBarHeight);
  Paint();
}

void TSelfContainer::Clear() {
  // hotItem_ is cleared before the items are destroyed, so it never points at a freed item.
  hotItem_ = nullptr;
  items_.clear();
  fitHeight(kBarHeight);
  Paint();
}

void TSelfContainer::SetCaption(const std::string& Caption) {
  if (!SetIfChanged(caption_, Caption)) return;
  Paint();
}

void TSelfContainer::SetCaptionColor(TColor Color) {
  if (!SetIfChanged(captionColor_, Color)) return;
  Paint();
}

void TSelfContainer::SetExpanded(bool Expanded) {
  if (!SetIfChanged(expanded_, Expanded)) return;
  // Collapsing drops the hot item, since the items are then neither drawn nor hit-tested.
  if (!expanded_) hotItem_ = nullptr;
  fitHeight(expanded_ && !items_.empty() ? ItemsBottom() : kBarHeight);
  Paint();
}

void TSelfContainer::SetWidth(int Width) {
  if (!SetIfChanged(width_, Width)) return;
  // A new width resizes the bitmap and, only while expanded and non-empty, lays every item out
  // again from the first.
  bitmap_.SetSize(width_, height_);
  if (expanded_ && !items_.empty()) {
    const TSayItem* previous = nullptr;
    for (auto& item : items_) {
      LayOut(*item, previous);
      previous = item.get();
    }
    fitHeight(ItemsBottom());
  }
  Paint();
}

void TSelfContainer::SetHeight(int Height) {
  if (fitHeight(Height)) Paint();
}

bool TSelfContainer::fitHeight(int Height) {
  // height_ is stored even when the bitmap already has it; the result tells SetHeight whether a
  // repaint is needed.
  height_ = Height;
  if (bitmap_.Height() == height_) return false;
  bitmap_.SetSize(width_, height_);
  return true;
}

void TSelfContainer::SetBarHot(bool Hot) {
  if (!SetIfChanged(barHot_, Hot)) return;
  Paint();
}

void TSelfContainer::Paint() {
  TCanvas& canvas = bitmap_.Canvas();
  const int w = width_;
  // Pen and brush are reset first, because the previous Paint leaves bsClear and chevron settings
  // on the canvas.
  canvas.Pen() = TPen{};
  canvas.Brush() = TBrush{};
  canvas.FillRect({0, 0, w, height_});
  canvas.Rectangle(0, 0, w - 1, height_ - 1);
  canvas.Brush().Color = captionColor_;
  // The bar is drawn over the top of the frame in the caption colour.
  canvas.Rectangle(0, 0, w - 1, kBarHeight - 1);

  canvas.Pen().Color = kChevronColor;
  canvas.Pen().Width = 2;
  // Expanded shows two chevrons pointing up, collapsed two pointing down, each 10 pixels wide and
  // ending 15 pixels from the right edge.
  if (expanded_) {
    Polyline(canvas, {{w - 25, 12}, {w - 20, 7}, {w - 15, 12}});
    Polyline(canvas, {{w - 25, 16}, {w - 20, 11}, {w - 15, 16}});
  } else {
    Polyline(canvas, {{w - 25, 16}, {w - 20, 21}, {w - 15, 16}});
    Polyline(canvas, {{w - 25, 12}, {w - 20, 17}, {w - 15, 12}});
  }
  canvas.Pen().Width = 1;
  // The raised frame around the chevron: light on the left and top, shadow on the bottom and
  // right.
  if (barHot_) {
    canvas.Pen().Color = kFrameLight;
    Polyline(canvas, {{w - 30, 23}, {w - 30, 5}, {w - 10, 5}});
    canvas.Pen().Color = kFrameShadow;
    Polyline(canvas, {{w - 30, 23}, {w - 10, 23}, {w - 10, 5}});
  }

  canvas.Brush().Style = bsClear;
  canvas.Font().Color = clBlack;
  canvas.Font().Style = fsBold;
  canvas.TextOut(10, 5, caption_);
  if (expanded_) {
    for (auto& item : items_) {
      const bool hot = item.get() == hotItem_;
      canvas.Font().Style = hot ? fsUnderline : 0;
      canvas.Font().Color = hot ? clBlue : clBlack;
      // Items are repainted at their stored Bounds, not laid out again, and the hot one in
      // underlined blue.
      item->PaintAt(item->Bounds.Left, item->Bounds.Top, canvas, item->Bounds.Width() + 1);
    }
  }
  canvas.Font().Style = 0;
  canvas.Font().Color = clBlack;

  if (!Painting && OnChange) {
    // OnChange is copied before the call, so a handler that replaces or clears it does not destroy
    // the function while it runs.
    auto change = OnChange;
    change();
  }
  Current<CursorService>().SetCursor(barHot_ || hotItem_ ? crHandPoint : crDefault);
}

void TSelfContainer::PaintTo(TCanvas& Canvas) const { Canvas.Draw(left_, top_, bitmap_); }

void TSelfContainer::MouseMove(TShiftState, int X, int Y) {
  const int x = X - left_, y = Y - top_;
  bool changed = false;
  // The bar hit excludes its one-pixel border; moving within the bar while it is already hot
  // returns without painting.
  if (x >= 1 && x <= width_ - 1 && y >= 1 && y <= kBarHeight - 1) {
    if (barHot_) return;
    barHot_ = true;
    hotItem_ = nullptr;
    changed = true;
  } else {
    if (barHot_) {
      barHot_ = false;
      changed = true;
    }
    TSayItem* hot = nullptr;
    if (x >= 0 && y >= 0 && x <= width_ && y <= height_) {
      if (expanded_) {
        for (auto& item : items_) {
          const TRect& b = item->Bounds;
          // The first item containing the point ends the search; it becomes hot only with a click
          // text, so a plain item under the pointer clears the hot item.
          if (x < b.Left || x > b.Right || y < b.Top || y > b.Bottom) continue;
          if (!item->ClickText.empty()) hot = item.get();
          break;
        }
      }
    }
    if (hot != hotItem_) {
      hotItem_ = hot;
      changed = true;
    }
  }
  if (changed) Paint();
}

void TSelfContainer::MouseLeave() {
  if (!hotItem_ && !barHot_) return;
  hotItem_ = nullptr;
  barHot_ = false;
  Paint();
}

void TSelfContainer::Click() {
  if (barHot_) {
    SetExpanded(!expanded_);
  } else if (hotItem_ && OnClick) {
    // The text and handler are copied first, so the handler may clear the items or replace
    // OnClick.
    std::string text = hotItem_->ClickText;
    auto click = OnClick;
    click(text);
  }
}

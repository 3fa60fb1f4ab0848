/*
 * Manages a vertical stack of owned groups: each setter that changes a value repaints, and Paint
 * places the groups in a column, sizes them to leave room for a scroll bar when they overflow and
 * draws them into the stack's bitmap. Groups reach the host through ForwardClick and RequestIcon,
 * and their own changes repaint the whole stack. Mouse input is moved into stack coordinates and
 * goes to the group under the pointer and to the scroll bar, which is made on first overflow and
 * kept.
 */
#include "pageobjects/widgets/verticallistcontainer.h"

#include <cstdint>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "markup/paint/gradients.h"
#include "platform/canvas.h"

namespace {

// Pixels left of, above and between the groups.
constexpr int kGroupLeft = 10;
constexpr int kGroupGap = 20;
constexpr int kScrollSmallStep = 20;

}  // namespace

TVerticalListContainer::TVerticalListContainer() : timer_(std::make_unique<TTimer>()) {}

TVerticalListContainer::~TVerticalListContainer() = default;

void TVerticalListContainer::SetLeft(int Left) {
  if (SetIfChanged(left_, Left)) Paint();
}

void TVerticalListContainer::SetTop(int Top) {
  if (SetIfChanged(top_, Top)) Paint();
}

void TVerticalListContainer::SetWidth(int Width) {
  if (SetIfChanged(width_, Width)) Paint();
}

void TVerticalListContainer::SetHeight(int Height) {
  if (SetIfChanged(height_, Height)) Paint();
}

void TVerticalListContainer::SetColor(TColor Color) {
  if (SetIfChanged(color_, Color)) Paint();
}

void TVerticalListContainer::SetFillDefs(const std::string& FillDefs) {
  if (SetIfChanged(fillDefs_, FillDefs)) Paint();
}

void TVerticalListContainer::SetCanvas(TCanvas* Canvas) {
  canvas_ = Canvas;
  // The picture is drawn on a new canvas at once; Paint returns early while the size is zero or no
  // group exists.
  if (canvas_) Paint();
}

TSelfContainer& TVerticalListContainer::AddGroup(const std::string& Caption, const std::string& ItemText,
                                                 TColor CaptionColor) {
  textRights_.Take(std::nullopt);
  auto group = std::make_unique<TSelfContainer>();
  group->SetCaption(Caption);
  group->SetCaptionColor(CaptionColor);
  // Every group's clicks and icon requests pass through this stack, so the host has one handler
  // for all.
  group->OnClick = [this](std::string& text) { ForwardClick(text); };
  group->OnImageRequest = [this](const std::string& name, std::unique_ptr<TBitmap>& bitmap) {
    RequestIcon(name, bitmap);
  };
  group->SetWidth(GroupWidth());
  AddItems(*group, ItemText);
  TSelfContainer& added = *group;
  groups_.push_back(std::move(group));
  // Set only after the items are added and the group stored, so changes while filling it do not
  // repaint.
  added.OnChange = [this] { Paint(); };
  return added;
}

void TVerticalListContainer::RequestIcon(const std::string& Name, std::unique_ptr<TBitmap>& Bitmap) {
  // Bitmap starts empty, so a missing handler or a picture of zero width gives no icon.
  Bitmap.reset();
  if (!OnImageRequest) return;
  auto picture = std::make_unique<TBitmap>();
  OnImageRequest(*picture, gbk::replaceChar(Name, '?', ':'));
  if (picture->Width() != 0) Bitmap = std::move(picture);
}

void TVerticalListContainer::ForwardClick(std::string& Text) {
  if (!OnSendOut) return;
  // A copy is called so a handler that replaces OnSendOut survives its own call; sent holds the
  // rights from textRights_ for the length of the call.
  auto send = OnSendOut;
  const SentRights sent(textRights_.Held());
  send(Text);
}

void TVerticalListContainer::ScrollTo(int Pos) {
  scrollOffset_ = Pos < 0 ? 0 : Pos;
  Paint();
}

void TVerticalListContainer::DrawTo(TCanvas& Canvas) const { Canvas.Draw(left_, top_, bitmap_); }

int TVerticalListContainer::PlaceGroups() {
  // Example: two groups 100 high at offset 0 get tops 20 and 140 and a column 240 high; the offset
  // moves the tops, not the height.
  int top = kGroupGap - scrollOffset_, height = 0;
  for (auto& group : groups_) {
    group->SetLeft(kGroupLeft);
    group->SetTop(top);
    top += group->Height() + kGroupGap;
    height += group->Height() + kGroupGap;
  }
  return height;
}

void TVerticalListContainer::PlaceScrollBar() {
  TselfScrollBar& bar = *scrollBar_;
  bar.SetSmallStep(kScrollSmallStep);
  bar.FitRightEdgeKeepingPlace(width_, height_, contentHeight_);
  bar.DrawTo(bitmap_.Canvas());
}

void TVerticalListContainer::Paint() {
  // painting_ keeps a group's OnChange, raised while it is resized or painted, from starting a
  // second paint; Guard clears it on every exit, an exception included.
  if (painting_ || width_ == 0 || height_ == 0 || groups_.empty()) return;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{painting_};
  painting_ = true;

  if (bitmap_.Width() != width_ || bitmap_.Height() != height_) bitmap_.SetSize(width_, height_);
  // The whole background every time: a group that shrank leaves nothing of
  // its old picture behind.
  if (fillDefs_.empty()) {
    bitmap_.Canvas().Brush() = TBrush{color_, bsSolid};
    bitmap_.Canvas().FillRect({0, 0, width_, height_});
  } else {
    FillGradientBitmap(fillDefs_, bitmap_);
  }

  // Placed twice: the first height picks GroupWidth, 165 or 175 for a 200-wide stack with or
  // without a bar, and new widths can change group heights.
  contentHeight_ = PlaceGroups();
  const int groupWidth = GroupWidth();
  for (auto& group : groups_) {
    group->Painting = true;
    group->SetWidth(groupWidth);
    group->Painting = false;
  }
  contentHeight_ = PlaceGroups();
  for (auto& group : groups_) group->PaintTo(bitmap_.Canvas());

  const bool wasScrolled = scrollOffset_ != 0;
  if (contentHeight_ > height_) {
    if (!scrollBar_) {
      scrollBar_ = std::make_unique<TselfScrollBar>();
      scrollBar_->SetMax(0);
      // The timer moves into the first bar; timer_ is empty afterwards.
      scrollBar_->SetTimer(std::move(timer_));
      scrollBar_->OnScroll = [this](TselfScrollBar&, std::uint8_t, int& pos) { ScrollTo(pos); };
    }
    PlaceScrollBar();
  } else {
    // A bar made earlier stays but is not drawn, and Click ignores it while the groups fit.
    scrollOffset_ = 0;
  }

  if (canvas_) {
    DrawTo(*canvas_);
  } else if (OnChange) {
    auto change = OnChange;
    change();
  }
  // Dropped by hand so the repaint below is not blocked; it runs once, as it starts at offset 0.
  painting_ = false;
  // The groups were placed for the old offset.
  if (wasScrolled && scrollOffset_ == 0) Paint();
}

void TVerticalListContainer::MouseMove(TShiftState Shift, int X, int Y) {
  const int x = X - left_, y = Y - top_;
  // Outside the stack only a group that was hot is told and the stack repainted; the edges count
  // as inside.
  if (x < 0 || y < 0 || x > width_ || y > height_) {
    if (!hotGroup_) return;
    hotGroup_->MouseLeave();
    hotGroup_ = nullptr;
    Paint();
    return;
  }
  if (groups_.empty()) {
    if (hotGroup_) hotGroup_->SetBarHot(false);
    hotGroup_ = nullptr;
  } else {
    TSelfContainer* under = nullptr;
    // The first group whose rectangle holds the point, edges included, becomes hot; the one it
    // replaces gets MouseLeave.
    for (auto& group : groups_) {
      if (x >= group->Left() && x <= group->Left() + group->Width() && y >= group->Top() &&
          y <= group->Top() + group->Height()) {
        under = group.get();
        break;
      }
    }
    if (hotGroup_ && hotGroup_ != under) hotGroup_->MouseLeave();
    hotGroup_ = under;
    if (under) under->MouseMove(Shift, x, y);
  }
  if (scrollBar_) scrollBar_->MouseMove(x, y);
}

void TVerticalListContainer::MouseDown(TMouseButton, TShiftState, int, int) {
  if (scrollBar_) scrollBar_->MouseDown();
}

void TVerticalListContainer::MouseUp(TMouseButton, TShiftState, int, int) {
  if (scrollBar_) scrollBar_->MouseUp();
}

void TVerticalListContainer::MouseLeave() {
  if (hotGroup_) hotGroup_->MouseLeave();
  Paint();
}

// A click on an arrow or the track steps at once, as the held button's
// repeat would only after its first interval.
void TVerticalListContainer::Click() {
  // A click on the thumb or off the bar goes to the hot group instead.
  if (scrollBar_ && contentHeight_ > height_ && scrollBar_->Zone() != TselfScrollBar::zNone &&
      scrollBar_->Zone() != TselfScrollBar::zThumb) {
    scrollBar_->Step();
    return;
  }
  if (hotGroup_) hotGroup_->Click();
}

bool TVerticalListContainer::MouseWheel(int WheelDelta, int X, int Y) {
  const int x = X - left_, y = Y - top_;
  // Outside the stack, without a bar or while the groups fit, the wheel is left to others.
  if (x < 0 || y < 0 || x > width_ || y > height_ || !scrollBar_ || contentHeight_ <= height_) return false;
  scrollBar_->StepLine(WheelDelta < 0);
  return true;
}

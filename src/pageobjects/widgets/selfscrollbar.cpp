/*
 * Turns the owner's content size, view size and mouse input into a thumb position in pixels, and
 * the position back into content units. SetMax derives the scale, the thumb length and the
 * farthest position from the track. Paint and HitTest both lay out the arrows, track and thumb
 * from the same thickness, position and thumb length. The page size must be given while the scale
 * is 0, as SetMax(0) ensures, because SetMax then converts it from content units to pixels. The
 * mouse handlers remember the last point and its zone; a press enables the lent timer, whose ticks
 * run Step for that zone and report each move through OnScroll.
 */
#include "pageobjects/widgets/selfscrollbar.h"

#include <algorithm>

#include "base/events.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kBarColor = clMoneyGreen;
constexpr TColor kButtonColor = clSilver;

// Both edges count as inside.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

void Outline(TCanvas& canvas, TPoint a, TPoint b, TPoint c) {
  canvas.MoveTo(a.X, a.Y);
  canvas.LineTo(b.X, b.Y);
  canvas.LineTo(c.X, c.Y);
  canvas.LineTo(a.X, a.Y);
}

}  // namespace

// The bitmap gets the default 16 × 100 size before anything paints.
TselfScrollBar::TselfScrollBar() { NewBitmap(); }

TselfScrollBar::~TselfScrollBar() {
  // The timer's tick calls Step on this bar, so it is stopped before the bar goes.
  if (timer_) timer_->SetEnabled(false);
}

void TselfScrollBar::NewBitmap() { bitmap_.SetSize(width_, height_); }

void TselfScrollBar::SetWidth(int n) {
  if (!SetIfChanged(width_, n)) return;
  NewBitmap();
  Paint();
}

void TselfScrollBar::SetHeight(int n) {
  if (!SetIfChanged(height_, n)) return;
  NewBitmap();
  Paint();
}

void TselfScrollBar::SetVertical(std::uint8_t flag) {
  if (!SetIfChanged(vertical_, flag)) return;
  const int oldWidth = width_;
  // Width takes the old height directly. SetHeight then makes the new bitmap, unless both sides
  // were equal and the size is unchanged.
  width_ = height_;
  SetHeight(oldWidth);
  Paint();
}

void TselfScrollBar::SetPageSize(int n) {
  // The check compares against the stored value, which is in pixels once a scale is known. With a
  // scale of 2, a view of 300 units makes a 150-pixel thumb.
  if (n == pageSize_) return;
  pageSize_ = scale_ != 0 ? static_cast<int>(Round(n / scale_)) : n;
  Paint();
}

void TselfScrollBar::SetMax(int n) {
  if (!SetIfChanged(max_, n)) return;
  // Paint returns at once while the scale is 0, so there is nothing to redraw.
  if (n == 0) {
    scale_ = 0;
    pageSize_ = 0;
    return;
  }
  const int track = Track();
  // A page size of 0 keeps the default thumb instead of dividing by it; a
  // bar too short for a track has nothing to scale.
  if (pageSize_ != 0) pageSize_ = static_cast<int>(Round(track / (static_cast<double>(n) / pageSize_)));
  // Example: a vertical bar 16 wide and 100 high has a 68-pixel track. Content of 400 over a page
  // of 200 gives a 34-pixel thumb, a farthest position of 34 and a scale of about 5.88. Position
  // 34 then reports 200, the content less one page.
  maxPosition_ = track - ThumbLength();
  scale_ = track > 0 ? static_cast<double>(n) / track : 0;
  Paint();
}

void TselfScrollBar::SetPosition(int n) {
  if (n == position_) return;
  // The early return compares the unclamped value. A thumb longer than the track makes MaxPosition
  // negative, which pins the position at 0.
  position_ = std::max(0, std::min(n, maxPosition_));
  Paint();
}

void TselfScrollBar::SetSmallStep(int n) {
  if (!SetIfChanged(smallStep_, n)) return;
  Paint();
}

void TselfScrollBar::SetTimer(std::unique_ptr<TTimer> timer) {
  // A null timer, or the one already held, changes nothing; an earlier timer is freed when it is
  // replaced.
  if (!timer || timer == timer_) return;
  timer_ = std::move(timer);
  timer_->SetEnabled(false);
  timer_->SetInterval(kRepeatMs);
  timer_->SetOnTimer([this] { Step(); });
}

void TselfScrollBar::FitRightEdge(int viewWidth, int viewHeight, int contentHeight) {
  SetMax(0);
  SetPageSize(viewHeight);
  SetVertical(1);
  // SetVertical runs first so that Width is the bar's thickness here.
  SetLeft(viewWidth - Width());
  SetTop(0);
  SetHeight(viewHeight);
  SetMax(contentHeight);
}

void TselfScrollBar::FitRightEdgeKeepingPlace(int viewWidth, int viewHeight, int contentHeight) {
  // Worked out from the old max before FitRightEdge replaces it, in 64 bits so the product cannot
  // overflow. Position 20 at max 400 becomes 40 for content of 800.
  const int kept = position_ != 0 && max_ != 0 ? static_cast<int>(std::int64_t{position_} * contentHeight / max_) : 0;
  FitRightEdge(viewWidth, viewHeight, contentHeight);
  if (kept != 0) SetPosition(kept);
}

void TselfScrollBar::DrawTo(TCanvas& canvas) const { canvas.Draw(left_, top_, bitmap_); }

int TselfScrollBar::ContentPos() const { return static_cast<int>(Round(position_ * scale_)); }

void TselfScrollBar::Report(std::uint8_t code) {
  int pos = ContentPos();
  // OnScroll takes the position by reference; a change the handler makes is not read back.
  Raise(OnScroll, *this, code, pos);
}

std::uint8_t TselfScrollBar::HitTest(int X, int Y) const {
  const int x = X - left_, y = Y - top_;
  // Coordinates are made relative to the bar; its right and bottom edges still count as on it.
  if (x < 0 || x > width_ || y < 0 || y > height_) return zNone;
  const int t = Thickness(), l = ThumbLength(), p = position_;
  // Along the bar (a) and across it (b).
  const int a = IsVertical() ? y : x, b = IsVertical() ? x : y;
  const int length = Length();
  struct Span {
    int acrossFirst, alongFirst, acrossLast, alongLast;
  };
  // Each span's index is its zone. Ranges may touch, and the first match wins. With T 16, position
  // 0, a 12-pixel thumb and length 100, along the bar 1–15 is the first arrow, 16 the track
  // before, 17–27 the thumb, 28–85 the track after and 86–98 the second arrow.
  const Span spans[] = {
      {1, 1, t - 1, t - 1},
      {1, t, t - 1, p + t},
      {1, p + t - 1, t - 1, p + t - 1 + l},
      {1, p + t + l, t - 1, length - t + 1},
      // The second arrow reaches one pixel less across on a vertical bar.
      {1, length - t + 2, IsVertical() ? t - 2 : t - 1, length - 2},
  };
  for (std::uint8_t zone = 0; zone < 5; ++zone) {
    const Span& s = spans[zone];
    if (Inside(b, a, s.acrossFirst, s.alongFirst, s.acrossLast, s.alongLast)) return zone;
  }
  return zNone;
}

void TselfScrollBar::Paint() {
  // Nothing is drawn until SetMax has set a scale.
  if (scale_ == 0) return;
  TCanvas& canvas = bitmap_.Canvas();
  const int t = Thickness(), l = ThumbLength(), w = width_, h = height_;
  canvas.Pen().Color = clBlack;
  canvas.Pen().Width = 1;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = kBarColor;
  canvas.FillRect({0, 0, w, h});
  canvas.Rectangle(1, 1, w - 1, h - 1);
  canvas.Brush().Color = kButtonColor;
  canvas.Rectangle(1, 1, t - 2, t - 2);
  if (IsVertical()) {
    Outline(canvas, {t / 2, 4}, {4, t - 4}, {t - 4, t - 4});
    canvas.Rectangle(1, h - t + 2, t - 2, h - 2);
    Outline(canvas, {t / 2, h - 4}, {4, h - t + 4}, {t - 4, h - t + 4});
    int top = position_ + t - 1;
    // The thumb is held clear of the second arrow. At height 100, T 16 and a 34-pixel thumb, its
    // top stops at 49, which position 34 reaches.
    if (top + l >= h - t - 1) top = h - t - l - 1;
    canvas.Rectangle(1, top, t - 2, top + l - 1);
  } else {
    Outline(canvas, {4, t / 2}, {t - 4, 4}, {t - 4, t - 4});
    canvas.Rectangle(w - t + 2, 1, w - 2, t - 2);
    Outline(canvas, {w - 4, t / 2}, {w - t + 4, 4}, {w - t + 4, t - 4});
    int left = position_ + t - 1;
    if (left + l >= w - t - 1) left = w - t - l - 1;
    canvas.Rectangle(left, 1, left + l - 1, t - 2);
  }
}

void TselfScrollBar::MouseMove(int X, int Y) {
  // Any move stops the repeat. lastX_ and lastY_ follow every move, pressed or not, so a drag
  // moves the thumb by the pointer's change since the previous event.
  if (timer_) timer_->SetEnabled(false);
  const int oldX = lastX_, oldY = lastY_;
  lastX_ = X;
  lastY_ = Y;
  zone_ = HitTest(X, Y);
  if (!pressed_ || zone_ != zThumb) return;
  const int delta = IsVertical() ? Y - oldY : X - oldX;
  if (delta == 0) return;
  SetPosition(position_ + delta);
  // Reported even when the clamp left the position where it was.
  Report(scThumb);
}

void TselfScrollBar::MouseDown() {
  pressed_ = true;
  // A press only starts the timer; the first step comes on its first tick, 80 ms later.
  if (timer_) timer_->SetEnabled(true);
}

void TselfScrollBar::MouseUp() {
  pressed_ = false;
  if (timer_) timer_->SetEnabled(false);
}

void TselfScrollBar::Step() {
  switch (zone_) {
    case zFirstArrow: StepLine(false); break;
    case zTrackBefore:
      // A page moves by the thumb length in pixels, so nothing moves while PageSize is 0.
      SetPosition(position_ - pageSize_);
      Report(scPageBack);
      break;
    case zTrackAfter:
      SetPosition(position_ + pageSize_);
      Report(scPageForward);
      break;
    case zSecondArrow: StepLine(true); break;
    default: break;
  }
}

void TselfScrollBar::StepLine(bool forward) {
  // An arrow moves the content by the owner's small step (a line, an
  // icon), at least one pixel of the track.
  int n = scale_ > 0 ? static_cast<int>(Round(smallStep_ / scale_)) : smallStep_;
  // With a step of 19 and a scale of about 5.88, an arrow moves the thumb 3 pixels.
  if (n < 1) n = 1;
  SetPosition(forward ? position_ + n : position_ - n);
  Report(forward ? scLineForward : scLineBack);
}

void TselfScrollBar::ScrollToEnd() {
  // Max is in content units; SetPosition clamps it to MaxPosition.
  SetPosition(max_);
  Report(scLineForward);
}

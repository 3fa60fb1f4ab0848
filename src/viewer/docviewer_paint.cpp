// TDOCViewer: painting, the scroll bars and the wheel.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/canvas.h"
#include "platform/controls/panel.h"
#include "platform/controls/scrollbars.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/page/wheelstep.h"

namespace {

// The scene keeps clear of a shown vertical bar by this much.
constexpr int kSceneBarAllowance = 18;
constexpr TColor kPageColor = 0xFFFFFF;

// Where a scroll code moves a bar standing at `current`: a line is the
// wheel's step (a bar's arrow moving a pixel a click takes dozens of clicks
// to pass a line of text), a page is `page` pixels, the bottom is `end`.
int ScrollTarget(TScrollCode Code, int Pos, int current, int page, int end) {
  switch (Code) {
    case scLineUp: return current - kWheelStep;
    case scLineDown: return current + kWheelStep;
    case scPageUp: return current - page;
    case scPageDown: return current + page;
    case scPosition:
    case scTrack: return Pos;
    case scTop: return 0;
    case scBottom: return end;
    default: return current;
  }
}

}  // namespace

TPaintArea TDOCViewer::Band() const { return {0, Width(), 0, Height(), scrollY_}; }

int TDOCViewer::ClampScroll(int Position) const {
  return std::max(0, std::min(Position, parts_->Page.Content().ContentHeight - Height()));
}

// The text keeps clear of the vertical bar whether it shows or not: laying
// it out again when the bar comes would run the page's blocks twice.
int TDOCViewer::TextWidthOf(int ViewWidth) { return std::max(ViewWidth - kScrollBarExtent, 0); }

void TDOCViewer::Paint() {
  if (!Visible() || destroying_) return;
  // The page's layers share one paint's pixels.
  DrawBudget::Paint paint;
  // A new size that the page's own work asked the window for, or gave the
  // view, is laid out on that work's account, as work it posted: a page
  // that asks for another size at every layout, or shows its window
  // another page again and again, ends with its account instead of taking
  // a whole budget at every resize. A person's resize is a piece of work of
  // its own.
  std::optional<ScriptWorkScope> asked;
  if (windowWork_ && (paintedWidth_ != Width() || paintedHeight_ != Height())) {
    windowWorkSize_.reset();
    asked.emplace(std::exchange(windowWork_, nullptr), ScriptWorkScope::RequestSteps());
  }
  RunScript([&] {
    const int w = Width(), h = Height();
    const int textWidth = TextWidth();
    if (parts_->Page.Content().Count() == 0) parts_->Page.Content().Width = textWidth;
    // The page is laid out again only when the width changes.
    if (paintedWidth_ != w || paintedHeight_ != h) {
      const bool remade = paintedWidth_ > 0 && paintedHeight_ > 0;
      paintedWidth_ = w;
      paintedHeight_ = h;
      if (remade) {
        if (parts_->Page.Content().Count() > 0) {
          parts_->Page.Content().Width = textWidth;
          parts_->Page.Content().Lines.Clear();
          Relayout();
        }
        parts_->Page.Scene().SetWidth(w);
        parts_->Page.Scene().SetHeight(h);
        parts_->Page.Scene().Relayout();
        // A taller or wider view can hold more of the page than lies below
        // the old position: the page's end comes to the view's bottom
        // rather than leaving blank space there.
        scrollY_ = std::max(0, std::min(scrollY_, parts_->Page.Content().ContentHeight - h));
      }
    }
    if (parts_->Page.Content().Width != textWidth) {
      parts_->Page.Content().Width = textWidth;
      parts_->Page.Content().Lines.Clear();
      Relayout();
      parts_->Page.Scene().SetWidth(w);
      parts_->Page.Scene().SetHeight(h);
      parts_->Page.Scene().Relayout();
    }

    bool tall = false;
    if (parts_->Page.Content().Count() > 0) {
      const int page = parts_->Page.Content().ContentHeight;
      bool wide = parts_->Page.Content().Width > w;
      tall = page > h;
      if (wide && tall) {
        SetScrollBars(ssBoth);
        SetScrollRange(sbVertical, 0, page - h);
        SetScrollPos(sbVertical, scrollY_);
        SetScrollRange(sbHorizontal, 0, parts_->Page.Content().Width - w);
        SetScrollPos(sbHorizontal, scrollX_);
      } else if (wide) {
        SetScrollBars(ssHorizontal);
        SetScrollRange(sbHorizontal, 0, parts_->Page.Content().Width - w);
        SetScrollPos(sbHorizontal, scrollX_);
        scrollY_ = 0;
      } else if (tall) {
        SetScrollBars(ssVertical);
        SetScrollInfo(sbVertical, {0, page, h, scrollY_, true});
        scrollX_ = 0;
      } else {
        SetScrollBars(ssNone);
        scrollX_ = scrollY_ = 0;
      }
    }
    if (tall && parts_->Page.Scene().Width() != w - kSceneBarAllowance) {
      parts_->Page.Scene().SetWidth(w - kSceneBarAllowance);
      parts_->Page.Scene().Relayout();
    }

    // The control's canvas is the back buffer: the page shows once Paint
    // is done. The scroll bars above may have narrowed it; what it lacks
    // lies under them.
    TCanvas& buffer = Canvas();
    buffer.Brush().Style = bsSolid;
    buffer.Brush().Color = kPageColor;
    buffer.FillRect(buffer.ClipRect());
    const TPaintArea band = Band();
    if (parts_->Page.Scene().NodeCount() > 0) parts_->Page.Scene().PaintTo({0, w, 0, h, 0}, buffer);
    if (parts_->Page.Content().Count() > 0) parts_->Page.Content().Paint(band, buffer);
    parts_->Forms.Paint(band, buffer);
    // The objects, window controls and playing pictures among them, go on
    // over the page once the forms' controls stand in place. Once only: a
    // playing picture takes what lies behind it where it is drawn, and
    // drawn again over itself it would keep its own frame as the page.
    parts_->Forms.PlaceControls(band, buffer);
    parts_->Page.Objects().Paint(band, buffer);
    parts_->Panel.Refresh();
    parts_->Media.RedrawStrokes();
  });
}

void TDOCViewer::Resize() {
  const TSize size{Width(), Height()};
  if (limits::AccountRef work = limits::Posting()) {
    windowWork_ = std::move(work);
    windowWorkSize_ = size;
  } else if (windowWorkSize_ && *windowWorkSize_ != size) {
    windowWork_ = nullptr;
    windowWorkSize_.reset();
  }
  TCustomControl::Resize();
}

void TDOCViewer::AwaitPromisedSize() {
  sizeWaitTicks_ = 0;
  sizeWait_.SetEnabled(false);
  sizeWait_.SetEnabled(windowWork_ != nullptr);
}

void TDOCViewer::SizeWaitTick() {
  if (++sizeWaitTicks_ < 2) return;
  sizeWait_.SetEnabled(false);
  // A size given while the work ran stays the work's until another comes.
  if (!windowWorkSize_) windowWork_ = nullptr;
}

void TDOCViewer::SetScrollY(int Position) {
  scrollY_ = Position;
  SetScrollPos(sbVertical, Position);
}

void TDOCViewer::ScrollTo(int Position, bool movePanel) {
  SetScrollPos(sbVertical, Position);
  if (movePanel) parts_->Panel.ScrollBy(Position - scrollY_);
  scrollY_ = Position;
  Repaint();
}

void TDOCViewer::VScroll(TScrollCode Code, int Pos) {
  const int current = ScrollPos(sbVertical);
  const int position =
      ClampScroll(ScrollTarget(Code, Pos, current, Height(), parts_->Page.Content().ContentHeight - Height()));
  if (position != current) ScrollTo(position, true);
}

void TDOCViewer::HScroll(TScrollCode Code, int Pos) {
  const int current = ScrollPos(sbHorizontal);
  const int end = parts_->Page.Content().Width - Width();
  const int position = std::max(0, std::min(ScrollTarget(Code, Pos, current, Width(), end), end));
  if (position == current) return;
  SetScrollPos(sbHorizontal, position);
  scrollX_ = position;
  Repaint();
}

bool TDOCViewer::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool taken = false;
  if (!mouseDisabled_)
    RunScript([&] { taken = parts_->Page.MouseWheel(WheelDelta, MousePos.X, MousePos.Y, scrollY_); });
  return taken || TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TDOCViewer::WheelDown() { WheelScrollBy(kWheelStep); }

void TDOCViewer::WheelUp() { WheelScrollBy(-kWheelStep); }

void TDOCViewer::ScrollByWheel(int WheelDelta, bool& Handled) {
  WheelScrollBy(WheelScroll(WheelDelta));
  Handled = true;
}

void TDOCViewer::WheelScrollBy(int Pixels) {
  const int position = ClampScroll(ScrollPos(sbVertical) + Pixels);
  if (position != ScrollPos(sbVertical)) ScrollTo(position, false);
}

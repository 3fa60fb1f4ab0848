// TChildWindow: the caption bar's geometry and the mouse on it.
#include "platform/controls/childwindow.h"

namespace {

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

int TChildWindow::FrameWidth() const {
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsSingle: return kSingleFrame;
    default: return kSizeableFrame;
  }
}

TRect TChildWindow::CaptionRect() const {
  if (borderStyle_ == bsNone) return {};
  const int frame = FrameWidth();
  return Rect(frame, frame, Width() - frame, frame + (toolWindow_ ? kToolCaptionHeight : kCaptionHeight));
}

TRect TChildWindow::CloseButtonRect() const {
  const TRect caption = CaptionRect();
  if (caption.IsEmpty()) return {};
  const int side = caption.Height() - 4;
  return Rect(caption.Right - side - 2, caption.Top + 2, caption.Right - 2, caption.Top + 2 + side);
}

bool TChildWindow::Close() {
  bool canClose = true;
  TWeakRef<TChildWindow> alive(this);
  Raise(OnCloseQuery, canClose);
  if (!alive || !canClose) return false;
  Hide();
  return true;
}

void TChildWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Inside(CaptionRect(), X, Y)) {
    TWeakRef<TChildWindow> alive(this);
    SetActiveCaption(true);
    if (stayOnTop_) BringToFront();
    Raise(OnCaptionPress);
    if (!alive) return;
    if (Inside(CloseButtonRect(), X, Y)) {
      Close();
      return;
    }
    dragging_ = true;
    dragFrom_ = {X, Y};
    return;
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TChildWindow::MouseMove(TShiftState Shift, int X, int Y) {
  if (dragging_) {
    SetBounds(Left() + X - dragFrom_.X, Top() + Y - dragFrom_.Y, Width(), Height());
    return;
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TChildWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (dragging_) {
    dragging_ = false;
    return;
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

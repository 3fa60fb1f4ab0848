/*
 * Keeps a button's position, size and state, and redraws its own bitmap whenever one of them
 * really changes. PaintTo redraws once more and then copies that bitmap onto the caller's canvas.
 * Pictures come from OnImageRequest on every repaint and are freed when the repaint ends, so only
 * the finished bitmap is kept. A text button (click command kTextButton) ignores pictures and
 * centres its name. A button without an image handler writes its name at the top left.
 */
#include "pageobjects/widgets/graphbutton.h"

#include "base/setifchanged.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// The size a button's bitmap has before the button is sized.
constexpr int kInitialSide = 50;
// The font size of a text button's name.
constexpr int kTextButtonFontSize = 11;

}  // namespace

// The bitmap exists from construction, so Bitmap() and PaintTo can dereference it before any size
// is set.
TGraphButton::TGraphButton() : bitmap_(std::make_unique<TBitmap>(kInitialSide, kInitialSide)) {}

TGraphButton::~TGraphButton() = default;

void TGraphButton::SetLeft(int value) {
  if (SetIfChanged(left_, value)) Repaint();
}

void TGraphButton::SetTop(int value) {
  if (SetIfChanged(top_, value)) Repaint();
}

void TGraphButton::SetWidth(int value) {
  if (SetIfChanged(width_, value)) Repaint();
}

void TGraphButton::SetHeight(int value) {
  if (SetIfChanged(height_, value)) Repaint();
}

void TGraphButton::SetHot(bool value) {
  if (SetIfChanged(hot_, value)) Repaint();
}

void TGraphButton::SetPressed(bool value) {
  if (SetIfChanged(pressed_, value)) Repaint();
}

void TGraphButton::SetDisabled(bool value) {
  if (SetIfChanged(disabled_, value)) Repaint();
}

// Unlike the other setters it also raises OnChange, and only when the name differs; an equal name
// neither repaints nor notifies.
void TGraphButton::SetName(const std::string& value) {
  if (!SetIfChanged(name_, value)) return;
  Repaint();
  Raise(OnChange);
}

std::unique_ptr<TBitmap> TGraphButton::Picture(const std::string& name) const { return OnImageRequest(name); }

// The picture of the state: a disabled button shows only its disabled
// picture; pressed and hot fall back to the next state when their picture
// is missing.
std::unique_ptr<TBitmap> TGraphButton::StatePicture() const {
  // Disabled has no fallback: a missing disabled picture gives null, and Repaint then leaves the
  // bitmap white. Pressed without a MouseDownImage picture tries hot, then normal.
  if (disabled_) return Picture(DisableImage);
  if (pressed_) {
    if (auto picture = Picture(MouseDownImage)) return picture;
  }
  if (hot_) {
    if (auto picture = Picture(MouseInImage)) return picture;
  }
  return Picture(NormalImage);
}

void TGraphButton::Repaint() {
  // A zero side leaves the old bitmap untouched; once both sides are set, any size other than the
  // bitmap's replaces it.
  if (width_ == 0 || height_ == 0) return;
  if (bitmap_->Width() != width_ || bitmap_->Height() != height_) bitmap_ = std::make_unique<TBitmap>(width_, height_);
  TCanvas& canvas = bitmap_->Canvas();
  canvas.Brush() = {clWhite, bsSolid};
  canvas.FillRect({0, 0, width_, height_});
  // Text buttons are opaque and centred by the text extent: a 40 by 14 name in an 80 by 24 button
  // starts at (20, 5).
  if (clickText_ == kTextButton) {
    canvas.Font().Size = kTextButtonFontSize;
    const TSize extent = canvas.TextExtent(name_);
    canvas.TextOut((width_ - extent.cx) / 2, (height_ - extent.cy) / 2, name_);
    bitmap_->SetTransparent(false);
  } else if (OnImageRequest) {
    const std::unique_ptr<TBitmap> picture = StatePicture();
    if (!picture) return;
    // A picture of exactly the button's size is copied; any other size is stretched into the
    // rectangle up to width - 1, height - 1.
    if (picture->Width() == width_ && picture->Height() == height_) canvas.Draw(0, 0, *picture);
    else canvas.StretchDraw({0, 0, width_ - 1, height_ - 1}, *picture);
    // White is the transparent colour, so the white fill and white picture pixels let what lies
    // beneath show through.
    bitmap_->SetTransparent(true);
    bitmap_->SetTransparentColor(clWhite);
  } else if (!name_.empty()) {
    canvas.TextOut(0, 0, name_);
  }
}

void TGraphButton::PaintTo(TCanvas& canvas) {
  Repaint();
  canvas.Draw(left_, top_, *bitmap_);
}

void TGraphButton::Click() {
  // A disabled button sends nothing; otherwise a click command "7" sends "B 7".
  if (disabled_) return;
  std::string message = "B " + clickText_;
  Raise(OnSendOut, message);
}

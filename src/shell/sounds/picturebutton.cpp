/*
 * Builds a button from pictures fetched lazily from a source callback, falling back to a framed
 * caption, and follows pointer hover and left-button hold to pick which of the four states to
 * show. SetLook is the one place hover_ and held_ change, and it repaints only when one of them
 * differs. Paint asks Shown for the state and Picture for that state's bitmap.
 */
#include "shell/sounds/picturebutton.h"

#include <utility>

#include "platform/canvas.h"

namespace {

// The plain face of a button without its picture.
constexpr TColor kFrame = RGB(0x60, 0x50, 0x40);

}  // namespace

TPictureButton::TPictureButton() = default;

void TPictureButton::SetCaption(const std::string& Caption) {
  caption_ = Caption;
  Invalidate();
}

// Drops every picture read from the old source, so the next paint reads all four from the new one.
void TPictureButton::SetPictureSource(PictureSource Source) {
  source_ = std::move(Source);
  for (auto& picture : pictures_) picture.reset();
  Invalidate();
}

// Calls the source once for each of the four states and clears it before those calls, so later
// paints read nothing again until SetPictureSource gives a new source. A null or empty bitmap
// leaves that state's slot empty, and Paint then draws the caption for it.
void TPictureButton::readPictures() {
  if (!source_) return;
  const PictureSource source = std::move(source_);
  source_ = nullptr;
  for (int state = Normal; state <= Disabled; ++state) {
    std::unique_ptr<TBitmap> picture = source(static_cast<State>(state));
    if (picture && !picture->Empty()) pictures_[state] = std::move(picture);
  }
}

const TBitmap* TPictureButton::Picture(State state) {
  readPictures();
  return pictures_[state].get();
}

TPictureButton::State TPictureButton::Shown() const {
  // Disabled wins over pointer state, and Pressed needs both hover_ and held_, so a held button
  // with the pointer off it shows Normal.
  if (!Enabled()) return Disabled;
  if (hover_) return held_ ? Pressed : Hover;
  return Normal;
}

void TPictureButton::SetLook(bool hover, bool held) {
  // Leaving an unchanged look alone keeps pointer moves from repainting the button each time.
  if (hover == hover_ && held == held_) return;
  hover_ = hover;
  held_ = held;
  Invalidate();
}

void TPictureButton::Paint() {
  TCanvas& canvas = Canvas();
  const State state = Shown();
  // A disabled button hears no pointer: it comes back at rest.
  if (state == Disabled) hover_ = held_ = false;
  if (const TBitmap* picture = Picture(state)) {
    canvas.Draw(0, 0, *picture);
    return;
  }
  canvas.Brush() = TBrush{clBtnFace, bsSolid};
  canvas.Pen() = TPen{state == Disabled ? clGray : kFrame};
  canvas.Rectangle(0, 0, Width(), Height());
  canvas.Font().Color = state == Disabled ? clGray : clBlack;
  canvas.Brush().Style = bsClear;
  // Pressed text moves one pixel right and down; e.g. a 16x20 button with 8x12 text puts the text
  // at (4,4), or (5,5) when pressed.
  const int shift = state == Pressed ? 1 : 0;
  const TSize extent = canvas.TextExtent(caption_);
  canvas.TextOut((Width() - extent.cx) / 2 + shift, (Height() - extent.cy) / 2 + shift, caption_);
}

// A held button shows pressed only while the pointer is on it, as a
// release there is what clicks it.
void TPictureButton::MouseMove(TShiftState Shift, int X, int Y) {
  // Hover means the pointer is inside 0..Width-1 by 0..Height-1; held_ is kept, so moving back
  // onto a held button shows it pressed again.
  SetLook(X >= 0 && Y >= 0 && X < Width() && Y < Height(), held_);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TPictureButton::MouseLeave() {
  SetLook(false, held_);
  TCustomControl::MouseLeave();
}

void TPictureButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) SetLook(true, true);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPictureButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Release keeps hover as it is, so a release over the button brings it back to Hover.
  if (Button == mbLeft) SetLook(hover_, false);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

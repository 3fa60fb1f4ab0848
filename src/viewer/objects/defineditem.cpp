#include "viewer/objects/defineditem.h"

#include "base/setifchanged.h"
#include "platform/canvas.h"

void TDefinedItem::SetCaption(const std::string& Caption) {
  if (Caption == caption_) return;
  captionHeld_.Resize(HeldBytes(Caption));
  caption_ = Caption;
  Redraw();
}

void TDefinedItem::SetHeight(int Height) {
  if (!SetIfChanged(height_, Height)) return;
  Redraw();
}

void TDefinedItem::SetCanvas(TCanvas* Canvas) {
  canvas_ = Canvas;
  if (canvas_) Redraw();
}

int TDefinedItem::ScrollOffset() {
  int offset = 0;
  if (OnGetScrollOffset) OnGetScrollOffset(offset);
  return offset;
}

void TDefinedItem::Redraw() {
  if (width_ == 0 || height_ == 0) return;
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>(width_, height_, pf24bit);
  TCanvas& c = bitmap_->Canvas();
  c.Brush().Color = BackColor;
  c.Brush().Style = bsSolid;
  c.Pen().Color = LineColor;
  c.Rectangle(0, 0, width_ - 1, height_ - 1);
  c.Font().Name = FontName;
  c.Font().Color = FontColor;
  c.Font().Size = FontSize;
  if (!caption_.empty()) {
    TSize extent = c.TextExtent(caption_);
    // Rounds toward zero: a caption wider than the box starts left of it.
    c.TextOut((width_ - extent.cx) / 2, (height_ - extent.cy) / 2, caption_);
  }
  if (canvas_) canvas_->Draw(Left, Top - ScrollOffset(), *bitmap_);
}

void TDefinedItem::PaintTo(int BandLeft, int BandWidth, int BandTop, int BandHeight, int ScrollOffset,
                           TCanvas& Canvas) {
  if (!bitmap_) return;
  int top = Top - ScrollOffset;
  bool across = Left <= BandLeft + BandWidth && Left + width_ >= BandLeft;
  bool down = top <= BandTop + BandHeight && top + height_ >= BandTop;
  if (across && down) Canvas.Draw(Left, top, *bitmap_);
}

void TDefinedItem::Paint(const TPaintArea& area, TCanvas& canvas) {
  PaintTo(area.Left, area.Width, area.Top, area.Height, area.ScrollTop, canvas);
}

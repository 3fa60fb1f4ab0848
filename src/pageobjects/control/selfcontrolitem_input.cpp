// TSelfControlItem: painting, and input from the host.
#include <algorithm>

#include "base/service.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "platform/canvas.h"
#include "platform/drawbudget.h"
#include "platform/eventguard.h"

// --- Painting ---

int TSelfControlItem::ScrollOffset() const {
  int offset = 0;
  Raise(OnGetScrollOffset, offset);
  return offset;
}

TCanvas* TSelfControlItem::DrawingCanvas() { return bitmap_ ? &bitmap_->Canvas() : nullptr; }

bool TSelfControlItem::MayDraw(const TRect& box) const {
  // Clamps one axis to [0, size] with the ends in any order: width 100, Left 120 and Right 80 give
  // min(120,100) − max(80,0) = 20. A box wholly outside gives 0.
  const auto span = [](int a, int b, int size) {
    return std::max<std::int64_t>(std::min(std::max(a, b), size) - std::max(std::min(a, b), 0), 0);
  };
  // The area is 64-bit, so large boxes cannot overflow the product.
  return Current<DrawBudget>().Take(span(box.Left, box.Right, width_) * span(box.Top, box.Bottom, height_));
}

void TSelfControlItem::DrawBitmapOnHost() {
  // Callers check first that bitmap_ and canvas_ exist.
  if (!Current<DrawBudget>().Take(std::int64_t{bitmap_->Width()} * bitmap_->Height())) return;
  const int scroll = ScrollOffset();
  // The picture is drawn shifted up by the host's scroll.
  canvas_->Draw(left_, top_ - scroll, *bitmap_);
}

// The control's paint goes over its pixels twice: filling them, then
// copying them onto the page; a control the paint has no pixels left for
// is drawn empty, and one too large for any paint holds none.
void TSelfControlItem::Repaint() {
  if (!visible_ || width_ <= 0 || height_ <= 0) return;
  DrawBudget::Paint paint;
  DrawBudget& budget = Current<DrawBudget>();
  const std::int64_t area = std::int64_t{width_} * height_;
  // When the budget could not fit this area, the old picture is dropped.
  if (!budget.Fits(area)) bitmap_.reset();
  // When the area cannot be taken, the method returns without drawing.
  if (!budget.Take(area)) return;
  RunDroppingErrors([&] {
    bool fresh = false;
    // A new picture is made only when the size changed; fresh tells ApplyAttributes to set every
    // attribute.
    if (!bitmap_ || bitmap_->Width() != width_ || bitmap_->Height() != height_) {
      bitmap_ = std::make_unique<TBitmap>(width_, height_);
      fresh = true;
    }
    TCanvas& canvas = bitmap_->Canvas();
    canvas.Brush().Color = clWhite;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect({0, 0, width_, height_});
    ApplyAttributes(fresh);
    if (script_.Routines().Count() > 0) CallScriptFunction(std::string(kPaintRoutine));
    // The picture is checked again after the script has run.
    if (!MayDrawOnHost() || !bitmap_) return;
    DrawBitmapOnHost();
    if (MultiLineBox) MultiLineBox->Paint();
    if (EditBox) EditBox->Paint();
  });
}

void TSelfControlItem::ApplyAttributes(bool all) {
  if (!bitmap_) return;
  TCanvas& canvas = bitmap_->Canvas();
  canvas.Brush().Color = BrushColor;
  canvas.Font().Name = FontName;
  canvas.Font().Size = FontSize;
  canvas.Font().Color = FontColor;
  canvas.Pen().Color = PenColor;
  // On a reused picture, pen width, brush style and font style stay as the canvas holds them.
  if (all) {
    canvas.Pen().Width = PenWidth;
    canvas.Brush().Style = static_cast<TBrushStyle>(BrushStyle);
    canvas.Font().Set(fsBold, Bold);
    canvas.Font().Set(fsItalic, Italic);
    canvas.Font().Set(fsUnderline, Underline);
    canvas.Font().Set(fsStrikeOut, StrikeOut);
  }
  bitmap_->SetTransparent(Transparent);
  if (Transparent) bitmap_->SetTransparentColor(TransparentColor);
}

void TSelfControlItem::PaintTo(int BandX, int BandWidth, int BandTop, int BandHeight, int ScrollOffset,
                               TCanvas& Canvas) {
  if (!visible_) return;
  // The arithmetic is 64-bit so that position plus size cannot overflow.
  const std::int64_t top = std::int64_t{top_} - ScrollOffset;
  // The tests are inclusive, so a control that only touches the band's edge is still copied.
  if (bitmap_ && std::int64_t{left_} + width_ >= BandX && std::int64_t{BandX} + BandWidth >= left_ &&
      top + height_ >= BandTop && std::int64_t{BandTop} + BandHeight >= top &&
      Current<DrawBudget>().Take(std::int64_t{bitmap_->Width()} * bitmap_->Height()))
    Canvas.Draw(left_, static_cast<int>(top), *bitmap_);
  // Text boxes paint whether or not the picture met the band.
  if (EditBox) EditBox->PaintTo(Canvas, ScrollOffset);
  if (MultiLineBox) MultiLineBox->PaintTo(Canvas, ScrollOffset);
}

void TSelfControlItem::Paint(const TPaintArea& area, TCanvas& canvas) {
  PaintTo(area.Left, area.Width, area.Top, area.Height, area.ScrollTop, canvas);
}

// --- Input ---

void TSelfControlItem::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!visible_ || Busy()) return;
  MouseX = X;
  MouseY = Y;
  // Text boxes take the click: no "mousedown" routine runs, and the host is told of the focus.
  if (EditBox || MultiLineBox) {
    if (EditBox) {
      EditBox->SetFocused(true);
      EditBox->MouseDown(Button, Shift, X, Y);
    } else {
      MultiLineBox->SetFocused(true);
      // Coordinates are made relative to the box, so X 10 with the box at 1 becomes 9.
      MultiLineBox->MouseDown(Button, Shift, X - MultiLineBox->Left(), Y - MultiLineBox->Top());
    }
    std::string name = Name;
    Raise(OnEditFocus, name);
    return;
  }
  if (Documents && Documents->MouseDown(Button, Shift, X, Y)) Repaint();
  if (RaiseEvent("mousedown", "mousedown(" + IntToStr(static_cast<int>(Button)) + "," + ShiftCode(Shift) + "," +
                                  IntToStr(X) + "," + IntToStr(Y) + ")"))
    Repaint();
}

void TSelfControlItem::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!visible_ || Busy()) return;
  MouseX = X;
  MouseY = Y;
  if (EditBox || MultiLineBox) {
    if (EditBox) EditBox->MouseUp(Button, Shift, X, Y);
    else MultiLineBox->MouseUp(Button, Shift, X - MultiLineBox->Left(), Y - MultiLineBox->Top());
    return;
  }
  if (Documents && Documents->MouseUp(Button, Shift, X, Y)) Repaint();
  if (RaiseEvent("mouseup", "mouseup(" + IntToStr(static_cast<int>(Button)) + "," + ShiftCode(Shift) + "," +
                                IntToStr(X) + "," + IntToStr(Y) + ")"))
    Repaint();
}

void TSelfControlItem::MouseMove(TShiftState Shift, int X, int Y) {
  if (!visible_ || Busy()) return;
  MouseX = X;
  MouseY = Y;
  // Documents, boxes and the script all get each move; nothing stops the event early.
  if (Documents && Documents->MouseMove(Shift, X, Y)) Repaint();
  if (EditBox) EditBox->MouseMove(Shift, X, Y);
  if (MultiLineBox) MultiLineBox->MouseMove(Shift, X - MultiLineBox->Left(), Y - MultiLineBox->Top());
  if (RaiseEvent("mousemove", "mousemove(" + ShiftCode(Shift) + "," + IntToStr(X) + "," + IntToStr(Y) + ")")) Repaint();
}

bool TSelfControlItem::MouseWheel(int WheelDelta, int X, int Y) {
  // Returns false unless the nested documents used the wheel.
  if (!visible_ || Busy() || !Documents || !Documents->MouseWheel(WheelDelta, X, Y)) return false;
  Repaint();
  return true;
}

void TSelfControlItem::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (!visible_ || Busy()) return;
  if (MultiLineBox && MultiLineBox->Focused()) MultiLineBox->KeyDown(Key, Shift);
  if (RaiseEvent("KeyDown", "keydown(" + ShiftCode(Shift) + "," + IntToStr(Key) + ")")) Repaint();
}

void TSelfControlItem::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (!visible_ || Busy()) return;
  if (EditBox && EditBox->Focused()) EditBox->KeyUp(Key, Shift);
  if (Documents) Documents->KeyUp(Key, Shift);
  if (RaiseEvent("KeyUp", "keyup(" + ShiftCode(Shift) + "," + IntToStr(Key) + ")")) Repaint();
}

void TSelfControlItem::KeyPress(char& Key) {
  if (!visible_ || Busy()) return;
  if (EditBox && EditBox->Focused()) EditBox->KeyPress(Key);
  if (MultiLineBox && MultiLineBox->Focused()) MultiLineBox->KeyPress(Key);
  if (Documents) Documents->KeyPress(Key);
  // Converted through unsigned char so that bytes above 127 give 128 to 255: byte 0xB4 gives
  // "180".
  const int code = static_cast<unsigned char>(Key);
  if (RaiseEvent("KeyPress", "keypress(\"" + IntToStr(code) + "\")")) Repaint();
}

void TSelfControlItem::Click() {
  if (!visible_ || Busy()) return;
  if (Documents && Documents->Click()) Repaint();
  if (RaiseEvent("click", "click")) Repaint();
}

void TSelfControlItem::SetMouseInside(bool Inside) {
  // The state is recorded even while hidden or busy, so later changes compare against the true
  // state.
  if (!SetIfChanged(mouseInside_, Inside)) return;
  if (!visible_ || Busy()) return;
  if (RaiseEvent(Inside ? "MouseIn" : "MouseOut", Inside ? "MouseIn" : "MouseOut")) Repaint();
  if (!Documents) return;
  if (Inside) {
    // Marquees pause while the pointer is inside and resume when it leaves.
    Documents->PauseMarquees("");
    return;
  }
  Documents->ResumeMarquees("");
  if (Documents->MouseLeave()) Repaint();
}

void TSelfControlItem::KillFocus() {
  if (Documents) Documents->KillFocus();
  if (EditBox) {
    // Each box repaints itself to show that it has lost focus.
    EditBox->SetFocused(false);
    EditBox->Paint();
  }
  if (MultiLineBox) {
    MultiLineBox->SetFocused(false);
    MultiLineBox->Paint();
  }
}

void TSelfControlItem::Refresh() {
  if (Documents) Documents->RelayoutAll();
  // Relays out the documents and runs "refresh", but does not repaint.
  RaiseEvent("refresh", "refresh");
}

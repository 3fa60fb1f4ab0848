/*
 * Wraps a hidden panel whose client-aligned image shows the scripts' picture, and the accessors
 * forward to the panel. A left press on the image starts a drag and captures the mouse. Each move
 * then shifts the panel by the pointer's offset from the grab point. The release ends the capture
 * and reports the drop point to OnDrop.
 */
#include "viewer/page/floatingpanel.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/image.h"
#include "platform/controls/panel.h"

namespace {

// The panel's place and size when it is made.
constexpr int kPanelPlace = 20;
constexpr int kPanelSize = 30;

}  // namespace

FloatingPanel::FloatingPanel(TWinControl& Parent)
    : panel_(std::make_unique<TPanel>()), image_(std::make_unique<TImage>()) {
  panel_->SetParent(&Parent);
  panel_->SetBounds(kPanelPlace, kPanelPlace, kPanelSize, kPanelSize);
  panel_->Hide();
  image_->SetParent(panel_.get());
  image_->SetAlign(alClient);
  // The image's events drive the drag. The panel's own release also ends it, and a Release with no
  // drag in progress does nothing.
  image_->OnMouseDown = [this](TMouseButton b, TShiftState, int x, int y) { Press(b, x, y); };
  image_->OnMouseMove = [this](TShiftState, int x, int y) { Drag(x, y); };
  image_->OnMouseUp = [this](TMouseButton, TShiftState, int, int) { Release(); };
  panel_->OnMouseUp = [this](TMouseButton, TShiftState, int, int) { Release(); };
}

FloatingPanel::~FloatingPanel() = default;

bool FloatingPanel::Visible() const { return panel_->Visible(); }
void FloatingPanel::SetVisible(bool Visible) { panel_->SetVisible(Visible); }
int FloatingPanel::Left() const { return panel_->Left(); }
int FloatingPanel::Top() const { return panel_->Top(); }
int FloatingPanel::Width() const { return panel_->Width(); }
int FloatingPanel::Height() const { return panel_->Height(); }
TColor FloatingPanel::Color() const { return panel_->Color(); }
void FloatingPanel::SetLeft(int Value) { panel_->SetLeft(Value); }
void FloatingPanel::SetTop(int Value) { panel_->SetTop(Value); }
void FloatingPanel::SetWidth(int Value) { panel_->SetWidth(Value); }
void FloatingPanel::SetHeight(int Value) { panel_->SetHeight(Value); }
void FloatingPanel::SetBounds(int Left, int Top, int Width, int Height) { panel_->SetBounds(Left, Top, Width, Height); }

void FloatingPanel::ShowPicture(const TBitmap& Picture) {
  panel_->SetColor(clWhite);
  // The picture takes the panel's size before drawing, so the fill that follows covers the whole
  // panel.
  image_->Picture().SetSize(panel_->Width(), panel_->Height());
  DrawPicture(Picture);
}

void FloatingPanel::DrawPicture(const TBitmap& Picture) {
  TCanvas& canvas = image_->Picture().Canvas();
  // The clip area is filled with the canvas's brush first, so nothing of the earlier drawing shows
  // around a smaller picture.
  canvas.FillRect(canvas.ClipRect());
  canvas.Draw(0, 0, Picture);
  image_->Invalidate();
}

void FloatingPanel::Refresh() {
  if (panel_->Visible()) panel_->Invalidate();
}

void FloatingPanel::ScrollBy(int Delta) {
  // Moving up by Delta keeps the panel over the same page point. For example, a scroll of 40 takes
  // a panel at top 100 to 60.
  if (panel_->Visible()) panel_->SetTop(panel_->Top() - Delta);
}

void FloatingPanel::Press(TMouseButton Button, int X, int Y) {
  if (Button != mbLeft) return;
  dragging_ = true;
  grabX_ = X;
  grabY_ = Y;
  image_->SetMouseCapture(true);
}

void FloatingPanel::Drag(int X, int Y) {
  if (!dragging_) return;
  // The picture moves with the panel, so the pointer keeps its grab point.
  panel_->SetBounds(panel_->Left() + X - grabX_, panel_->Top() + Y - grabY_, panel_->Width(), panel_->Height());
}

void FloatingPanel::Release() {
  if (!dragging_) return;
  dragging_ = false;
  image_->SetMouseCapture(false);
  // The drop point is the grab point in the parent's coordinates, the panel's left plus grabX_ and
  // its top plus grabY_.
  if (OnDrop) OnDrop(panel_->Left() + grabX_, panel_->Top() + grabY_);
}

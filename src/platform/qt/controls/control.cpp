#include "platform/controls/control.h"

#include <QCursor>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "base/workcount.h"
#include "platform/canvas.h"
#include "platform/controls/popupmenu.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"
#include "platform/qt/qtcursorshape.h"
#include "platform/qt/qtgraphics.h"

TControl::Impl::Impl(QWidget* w, ControlBridge* b) : widget(w), bridge(b) {}

TControl::Impl::~Impl() {
  bridge->control = nullptr;
  widget->hide();
  widget->setParent(nullptr);
  DeleteSafely(widget);
}

void ControlAccess::SizeChanged(TControl& c) {
  TControl::Impl& impl = c.Native();
  impl.Layout();
  QSize size = impl.ClientRect().size();
  if (size == impl.lastClientSize) return;
  impl.lastClientSize = size;
  TWeakRef<TControl> alive(&c);
  if (auto* win = dynamic_cast<TWinControl*>(&c)) win->AlignControls();
  if (alive) c.Resize();
}

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  ++ThreadWorkCount().ControlsMade;
  if (CountScope::open_ > 0) {
    inCount_ = true;
    ++counted_;
  }
  impl_->bridge->control = this;
  impl_->widget->setMouseTracking(true);
  impl_->widget->hide();
  // Each kind of control sets its own first size.
  impl_->widget->setGeometry(0, 0, 0, 0);
  impl_->lastClientSize = impl_->ClientRect().size();
}

TControl::~TControl() {
  SetParent(nullptr);
  impl_.reset();
  if (inCount_) --counted_;
}

// Where SetBounds puts it: for a window, its client area (Qt's x and y
// are the frame's there), so that bounds read and written back stay.
int TControl::Left() const { return impl_->widget->geometry().x(); }
int TControl::Top() const { return impl_->widget->geometry().y(); }
int TControl::Width() const { return impl_->widget->width(); }
int TControl::Height() const { return impl_->widget->height(); }

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  QRect wanted(Left, Top, std::max(Width, 0), std::max(Height, 0));
  if (impl_->widget->geometry() == wanted) return;
  impl_->AllowSize(wanted.size());
  impl_->widget->setGeometry(wanted);
  ControlAccess::SizeChanged(*this);
}

int TControl::ClientWidth() const { return impl_->ClientRect().width(); }
int TControl::ClientHeight() const { return impl_->ClientRect().height(); }

void TControl::SetVisible(bool Visible) {
  visible_ = Visible;
  impl_->widget->setVisible(Visible && (parent_ || impl_->ShowsAlone()));
}

bool TControl::Enabled() const { return impl_->widget->isEnabled(); }
void TControl::SetEnabled(bool Enabled) { impl_->widget->setEnabled(Enabled); }

void TControl::SetParent(TWinControl* Parent) {
  if (Parent == parent_) return;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = Parent;
  QRect place = impl_->widget->geometry();
  impl_->widget->setParent(Parent ? Parent->Native().ClientWidget() : nullptr);
  impl_->widget->setGeometry(place);
  SetVisible(visible_);
  if (!Parent) return;
  Parent->children_.push_back(this);
  Parent->Native().ChildAdded();
  if (align_ == alClient) Parent->AlignControls();
}

void TControl::SetAlign(TAlign Align) {
  align_ = Align;
  if (parent_) parent_->AlignControls();
}

std::string TControl::Hint() const { return GbkText(impl_->widget->toolTip()); }

void TControl::SetHint(const std::string& Hint) { impl_->widget->setToolTip(QtText(Hint)); }

void TControl::SetCursor(int Cursor) {
  cursor_ = Cursor;
  if (Cursor == 0) impl_->widget->unsetCursor();
  else impl_->widget->setCursor(QCursor(CursorShapeOf(Cursor)));
}

TFont TControl::Font() const {
  if (font_) return *font_;
  if (parent_) return parent_->Font();
  return TFont{};
}

void TControl::SetFont(const TFont& Font) {
  font_ = Font;
  QWidget* w = impl_->widget;
  w->setFont(ToQFont(Font));
  QPalette palette = w->palette();
  QColor ink = ToQColor(Font.Color);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, ink);
  w->setPalette(palette);
}

void TControl::SetPopupMenu(TPopupMenu* Menu) { popupMenu_ = Menu; }

bool TControl::MouseCapture() const { return QWidget::mouseGrabber() == impl_->widget; }

void TControl::SetMouseCapture(bool Capture) {
  if (Capture) impl_->widget->grabMouse();
  else if (MouseCapture()) impl_->widget->releaseMouse();
}

void TControl::BringToFront() {
  impl_->widget->raise();
  if (parent_) parent_->Native().ChildAdded();
}

void TControl::Invalidate() {
  impl_->MarkDirty();
  impl_->widget->update();
}

void TControl::Repaint() { impl_->RepaintNow(); }

void TControl::PaintTo(TCanvas& Canvas, int X, int Y) {
  QWidget* w = impl_->widget;
  if (w->width() <= 0 || w->height() <= 0 || Canvas.ClipRect().IsEmpty()) return;
  QImage picture(w->size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QtCallScope scope;  // painting runs the control's own Paint
    w->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  QPainter& painter = QtCanvasAccess::Painter(Canvas);
  painter.drawImage(X, Y, picture);
  QtCanvasAccess::Changed(Canvas);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Raise(OnMouseDown, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { Raise(OnMouseMove, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { Raise(OnMouseUp, Button, Shift, X, Y); }
void TControl::MouseLeave() { Raise(OnMouseLeave); }
void TControl::Click() { Raise(OnClick); }
void TControl::DblClick() { Raise(OnDblClick); }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  Raise(OnMouseWheel, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::Resize() { Raise(OnResize); }

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) { Raise(OnContextPopup, MousePos, Handled); }

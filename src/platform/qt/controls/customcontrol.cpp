#include "platform/controls/customcontrol.h"
#include "base/setifchanged.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "platform/canvas.h"
#include "platform/eventguard.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/customcontrolimpl.h"
#include "platform/qt/qtgraphics.h"

namespace {

// A control's own scroll bar leaves the wheel to the control, as the
// system's bars of a window do: the control steps its page as it does under
// the pointer anywhere else, and what it leaves goes on to the widgets
// around it, as a wheel the control takes alone would.
class ControlScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

protected:
  // The pointer on a control's own bar has left the control's client area,
  // as the system's bars lie outside a window's client area: the control
  // hears it leave.
  void enterEvent(QEnterEvent* event) override {
    QPointer<ControlScrollBar> alive(this);
    if (auto* owner = dynamic_cast<ControlBridge*>(parentWidget()); owner && owner->control) {
      QtCallScope scope;
      ControlAccess::MouseLeave(*owner->control);
    }
    if (alive) QScrollBar::enterEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    const QPointF global = event->globalPosition();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
      QWheelEvent moved(w->mapFromGlobal(global), global, event->pixelDelta(), event->angleDelta(), event->buttons(),
                        event->modifiers(), event->phase(), event->inverted(), event->source());
      QCoreApplication::sendEvent(w, &moved);
      if (moved.isAccepted() || w->isWindow()) break;
    }
  }
};

CustomImpl* implOf(ControlBridge& bridge) {
  return bridge.control ? &static_cast<CustomImpl&>(bridge.control->Native()) : nullptr;
}

class CustomWidget : public Bridged<QWidget> {
public:
  CustomWidget() {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Self-drawn controls take text from input methods as typed bytes.
    setAttribute(Qt::WA_InputMethodEnabled);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    CustomImpl* impl = implOf(*this);
    if (!impl) return;
    TBitmap& buffer = ControlAccess::Buffer(static_cast<TCustomControl&>(*control));
    // On a screen of more than one device pixel a pixel the buffer keeps
    // a sharp copy at the screen's ratio, drawn one to one.
    if (buffer.PixelRatio() != devicePixelRatioF()) {
      buffer.SetPixelRatio(devicePixelRatioF());
      impl->dirty = true;
    }
    if (impl->dirty) {
      TWeakRef<TControl> alive(control);
      QtPaintScope paint;
      impl->RunPaint();
      if (!alive) return;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), QtShownImage(buffer));
  }
  // A control that draws itself may look different when disabled.
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::EnabledChange)
      if (CustomImpl* impl = implOf(*this)) impl->MarkDirty();
    Bridged<QWidget>::changeEvent(event);
  }
};

TScrollCode codeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    default: return scTrack;
  }
}

// A bar's action, reported as the system's bars report it.
void barAction(CustomWidget* w, TScrollBarKind kind, int action) {
  QtCallScope scope;
  CustomImpl* impl = implOf(*w);
  if (!impl || action == QAbstractSlider::SliderNoAction) return;
  QScrollBar* bar = impl->bars[kind];
  TScrollCode code = codeOf(action);
  int pos = code == scTrack ? bar->sliderPosition() : bar->value();
  // The bar goes where the handler puts it; only a dragged thumb follows
  // the pointer meanwhile.
  if (code != scTrack) bar->setSliderPosition(bar->value());
  ControlAccess::Scroll(static_cast<TCustomControl&>(*w->control), kind, code, pos);
}

void thumbReleased(CustomWidget* w, TScrollBarKind kind) {
  QtCallScope scope;
  CustomImpl* impl = implOf(*w);
  if (!impl) return;
  auto& self = static_cast<TCustomControl&>(*w->control);
  TWeakRef<TControl> alive(&self);
  QScrollBar* bar = impl->bars[kind];
  ControlAccess::Scroll(self, kind, scPosition, bar->sliderPosition());
  if (alive) ControlAccess::Scroll(self, kind, scEndScroll, bar->value());
}

}  // namespace

CustomImpl::CustomImpl() : TControl::Impl(nullptr, nullptr) {
  // The widget frees its bars; it may outlive this impl by an event.
  auto* w = new CustomWidget;
  widget = w;
  bridge = w;
  for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
    auto* bar = new ControlScrollBar(kind == sbVertical ? Qt::Vertical : Qt::Horizontal, w);
    bar->hide();
    bars[kind] = bar;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, w, [w, kind](int action) { barAction(w, kind, action); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, w, [w, kind] { thumbReleased(w, kind); });
  }
}

QRect CustomImpl::ClientRect() const {
  int w = widget->width(), h = widget->height();
  if (!bars[sbVertical]->isHidden()) w -= kScrollBarExtent;
  if (!bars[sbHorizontal]->isHidden()) h -= kScrollBarExtent;
  return QRect(0, 0, std::max(w, 0), std::max(h, 0));
}

void CustomImpl::Layout() {
  QRect client = ClientRect();
  bars[sbVertical]->setGeometry(client.width(), 0, kScrollBarExtent, client.height());
  bars[sbHorizontal]->setGeometry(0, client.height(), client.width(), kScrollBarExtent);
  if (bridge->control) ControlAccess::FitBuffer(static_cast<TCustomControl&>(*bridge->control));
}

void CustomImpl::ChildAdded() {
  for (QScrollBar* bar : bars) bar->raise();
}

void CustomImpl::MarkDirty() {
  if (painting && !drawn) return;
  dirty = true;
}

void CustomImpl::RunPaint() {
  if (painting || !bridge->control) return;
  auto& self = static_cast<TCustomControl&>(*bridge->control);
  TWeakRef<TControl> alive(&self);
  dirty = false;
  painting = true;
  drawn = false;
  // Marks made before the paint draws are its own (its scroll bars narrow
  // the buffer) and this paint covers them; a new size that arrives while
  // it runs does not: the paint was laid out for the old one.
  const QSize size = widget->size();
  RunDroppingErrors([&] { ControlAccess::Paint(self); });
  if (!alive) return;
  painting = false;
  if (widget->size() != size) {
    dirty = true;
    widget->update();
  }
}

void CustomImpl::RepaintNow() {
  // The window shows the buffer once the event loop runs; Paint fills it
  // now, as the system paints at once.
  if (!widget->isVisible()) {
    dirty = true;
    return;
  }
  QtCallScope scope;
  TWeakRef<TControl> alive(bridge->control);
  RunPaint();
  if (alive) widget->update();
}

TCustomControl::TCustomControl() : TWinControl(std::make_unique<CustomImpl>()) {
  auto& impl = static_cast<CustomImpl&>(Native());
  QWidget* w = impl.widget;
  // The window shows again only what a drawing changed: a small drawing
  // that changes at every tick of a timer costs its own pixels, not the
  // whole window's.
  buffer_.Canvas().OnChange = [this, &impl, w] {
    if (impl.painting) {
      impl.drawn = true;
      return;
    }
    const TRect changed = buffer_.Canvas().ChangedArea();
    if (!changed.IsEmpty()) w->update(changed.Left, changed.Top, changed.Width(), changed.Height());
  };
}

TCustomControl::~TCustomControl() {
  // The widget may get an event before it goes; it finds no control.
  Native().bridge->control = nullptr;
}

void TCustomControl::FitBuffer() {
  int w = ClientWidth(), h = ClientHeight();
  int oldW = buffer_.Width(), oldH = buffer_.Height();
  if (w == oldW && h == oldH) return;
  if (!RunDroppingErrors([&] { buffer_.SetSize(w, h); })) {
    // No room for the pixels: the control shows nothing until they fit.
    buffer_.SetSize(0, 0);
    Native().MarkDirty();
    return;
  }
  // New parts start in the control's colour, which is none of Paint's
  // drawing.
  auto& impl = static_cast<CustomImpl&>(Native());
  const bool drawn = impl.drawn;
  TCanvas& c = buffer_.Canvas();
  TBrush saved = c.Brush();
  c.Brush().Color = color_;
  c.Brush().Style = bsSolid;
  if (w > oldW) c.FillRect({oldW, 0, w, h});
  if (h > oldH) c.FillRect({0, oldH, std::min(oldW, w), h});
  c.Brush() = saved;
  impl.drawn = drawn;
  impl.MarkDirty();
}

void TCustomControl::SetScrollBars(TScrollStyle Style) {
  if (!SetIfChanged(scrollBars_, Style)) return;
  auto& impl = static_cast<CustomImpl&>(Native());
  impl.bars[sbHorizontal]->setVisible(Style == ssHorizontal || Style == ssBoth);
  impl.bars[sbVertical]->setVisible(Style == ssVertical || Style == ssBoth);
  ControlAccess::SizeChanged(*this);
}

void TCustomControl::SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info) {
  QScrollBar* bar = static_cast<CustomImpl&>(Native()).bars[Bar];
  int last = Info.Page > 0 ? std::max(Info.Min, Info.Max - Info.Page + 1) : std::max(Info.Min, Info.Max);
  bar->setRange(Info.Min, last);
  bar->setPageStep(std::max(Info.Page, 1));
  bar->setValue(Info.Pos);
  bool needed = Info.Page <= 0 || Info.Max - Info.Min + 1 > Info.Page;
  bar->setEnabled(needed || !Info.DisableNoScroll);
}

void TCustomControl::SetScrollRange(TScrollBarKind Bar, int Min, int Max) {
  QScrollBar* bar = static_cast<CustomImpl&>(Native()).bars[Bar];
  bar->setRange(Min, std::max(Min, Max));
  bar->setEnabled(true);
}

int TCustomControl::ScrollPos(TScrollBarKind Bar) const {
  return static_cast<CustomImpl&>(Native()).bars[Bar]->value();
}

void TCustomControl::SetScrollPos(TScrollBarKind Bar, int Pos) {
  static_cast<CustomImpl&>(Native()).bars[Bar]->setValue(Pos);
}

void TCustomControl::Paint() {}
void TCustomControl::VScroll(TScrollCode, int) {}
void TCustomControl::HScroll(TScrollCode, int) {}

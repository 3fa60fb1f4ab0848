#include "platform/controls/form.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "base/events.h"
#include "base/limits/workaccount.h"
#include "base/weakref.h"
#include "platform/application.h"
#include "platform/eventguard.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"
#include "platform/qt/qtgraphics.h"

namespace {

// A window whose program sets no caption carries the application's title,
// not the program file's name that the desktop would show for an empty one.
QString WindowTitle(const std::string& caption) {
  if (!caption.empty()) return QtText(caption);
  if (!ApplicationTitle().empty()) return QtText(ApplicationTitle());
  return QtText(ProgramName());
}

// Ends a modal wait: closing the window by the desktop cancels it; hiding it
// by the program ends it with the result it has; a spontaneous hide
// (minimising) does not count.
class FormWidget : public Bridged<QWidget> {
public:
  // The loop of ShowModal while it runs.
  QEventLoop* modalLoop = nullptr;

protected:
  // Activation and presses on the frame reach the form after Qt's own
  // handling.
  bool event(QEvent* event) override {
    const bool used = Bridged<QWidget>::event(event);
    TNotifyEvent TForm::*handler = nullptr;
    switch (event->type()) {
      case QEvent::WindowActivate: handler = &TForm::OnActivate; break;
      case QEvent::WindowDeactivate: handler = &TForm::OnDeactivate; break;
      case QEvent::NonClientAreaMouseButtonPress: handler = &TForm::OnFramePress; break;
      default: return used;
    }
    if (!control) return used;
    QtCallScope scope;
    auto* form = static_cast<TForm*>(control);
    RunDroppingErrors([&] { Raise(form->*handler); });
    return used;
  }
  void showEvent(QShowEvent* event) override {
    if (windowTitle().isEmpty()) setWindowTitle(WindowTitle({}));
    Bridged<QWidget>::showEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    if (modalLoop && !event->spontaneous()) modalLoop->quit();
    Bridged<QWidget>::hideEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    QtCallScope scope;
    auto* form = static_cast<TForm*>(control);
    bool canClose = true;
    if (form) Raise(form->OnCloseQuery, canClose);
    if (!canClose) {
      event->ignore();
      return;
    }
    if (form && form->Modal()) form->SetModalResult(mrCancel);
    Bridged<QWidget>::closeEvent(event);
    // Qt hides the window after this; the form hides with it, so that
    // showing it again shows it.
    if (form && event->isAccepted()) form->Hide();
  }
};

struct FormImpl : TControl::Impl {
  FormImpl() : TControl::Impl(nullptr, nullptr) {
    form = new FormWidget;
    widget = form;
    bridge = form;
  }
  // A form freed while it is shown modally ends its loop.
  ~FormImpl() override {
    if (form->modalLoop) form->modalLoop->quit();
    form->modalLoop = nullptr;
  }
  bool ShowsAlone() const override { return true; }
  // Inside the margins that a tip keeps for its frame (none elsewhere).
  QRect ClientRect() const override { return widget->contentsRect(); }
  // A form with a single border keeps the size the program gives it; the
  // user may make a sizeable one no smaller than its minimum.
  void AllowSize(QSize size) override {
    if (fixed) {
      widget->setMinimumSize(size);
      widget->setMaximumSize(size);
    } else {
      widget->setMinimumSize(minimum);
      widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
  }

  FormWidget* form;
  bool fixed = false;
  std::optional<QColor> colourKey;
  QSize minimum{0, 0};
};

FormImpl& ImplOf(const TForm& form) { return static_cast<FormImpl&>(form.Native()); }

FormWidget& Widget(const TForm& form) { return *static_cast<FormImpl&>(form.Native()).form; }

}  // namespace

TForm::TForm() : TWinControl(std::make_unique<FormImpl>()) {
  Hide();
  SetBounds(0, 0, 320, 240);
}

std::string TForm::Caption() const { return GbkText(Native().widget->windowTitle()); }

void TForm::SetCaption(const std::string& Caption) { Native().widget->setWindowTitle(WindowTitle(Caption)); }

void TForm::SetBorderStyle(TBorderStyle Style) {
  borderStyle_ = Style;
  QWidget* w = Native().widget;
  Qt::WindowFlags flags = w->windowFlags() & ~Qt::FramelessWindowHint;
  if (Style == bsNone) flags |= Qt::FramelessWindowHint;
  SetWindowFlags(*w, flags);
  FormImpl& impl = ImplOf(*this);
  impl.fixed = Style == bsSingle;
  impl.AllowSize(w->size());
}

void TForm::SetStayOnTop(bool StayOnTop) {
  QWidget* w = Native().widget;
  Qt::WindowFlags flags = w->windowFlags() & ~Qt::WindowStaysOnTopHint;
  if (StayOnTop) flags |= Qt::WindowStaysOnTopHint;
  SetWindowFlags(*w, flags);
}

void TForm::SetTransparentColor(TColor Color) {
  ImplOf(*this).colourKey = ToQColor(Color);
  UpdateShape();
}

void TForm::UpdateShape() {
  FormImpl& impl = ImplOf(*this);
  if (!impl.colourKey) return;
  QWidget* w = impl.widget;
  const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QBitmap mask = QBitmap::fromImage(shown.createMaskFromColor(impl.colourKey->rgb(), Qt::MaskInColor));
  // A window that would let everything through keeps one pixel, as an empty
  // mask means no shape at all.
  if (mask.isNull() || QRegion(mask).isEmpty()) w->setMask(QRegion(0, 0, 1, 1));
  else w->setMask(mask);
}

bool TForm::ShowsThrough(int X, int Y) const {
  const FormImpl& impl = ImplOf(*this);
  return impl.colourKey && !impl.widget->mask().isEmpty() && !impl.widget->mask().contains(QPoint(X, Y));
}

TWindowState TForm::WindowState() const {
  return Native().widget->windowState() & Qt::WindowMaximized ? wsMaximized : wsNormal;
}

void TForm::SetWindowState(TWindowState State) {
  QWidget* w = Native().widget;
  Qt::WindowStates states = w->windowState() & ~Qt::WindowMaximized;
  if (State == wsMaximized) states |= Qt::WindowMaximized;
  w->setWindowState(states);
}

TFrameExtents TForm::FrameExtents() const {
  const QWidget& w = *Native().widget;
  // The widget keeps the frame it saw when it was last moved: one asked
  // before the desktop framed the window stays empty. The window asks the
  // desktop.
  if (const QWindow* window = w.windowHandle(); window && w.isVisible()) {
    const QMargins m = window->frameMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
  }
  const QRect frame = w.frameGeometry();
  const QRect client = w.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

void TForm::SetMinimumSize(int Width, int Height) {
  FormImpl& impl = ImplOf(*this);
  impl.minimum = QSize(std::max(Width, 0), std::max(Height, 0));
  impl.AllowSize(impl.widget->size());
}

bool TForm::Close() {
  TWeakRef<TForm> alive(this);
  if (!Native().widget->close()) return false;
  // The handler may have freed the form.
  if (alive) Hide();
  return true;
}

void TForm::SetModalResult(int ModalResult) {
  modalResult_ = ModalResult;
  if (QEventLoop* loop = Widget(*this).modalLoop; loop && ModalResult != mrNone) loop->quit();
}

int TForm::ShowModal() {
  if (modal_) return mrNone;
  FormWidget& w = Widget(*this);
  if (position_ == poScreenCenter)
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
    }
  modalResult_ = mrNone;
  // Qt takes a window's modality when it shows.
  Hide();
  w.setWindowModality(Qt::ApplicationModal);
  modal_ = true;
  Show();
  TWeakRef<TForm> alive(this);
  QEventLoop loop;
  w.modalLoop = &loop;
  if (w.isVisible()) {
    const limits::OutsideWork outside;
    loop.exec(QEventLoop::DialogExec);
  }
  // The form may have been freed while it waited.
  if (!alive) return mrCancel;
  w.modalLoop = nullptr;
  modal_ = false;
  Hide();
  w.setWindowModality(Qt::NonModal);
  return modalResult_;
}

void TForm::BeginMove() {
  if (QWindow* window = Native().widget->windowHandle()) window->startSystemMove();
}

#include "platform/controls/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QWindow>

#include "base/weakref.h"
#include "platform/qt/controls/control_impl.h"
#include "platform/qt/controls/qt_text.h"

namespace {

// Ends a modal wait: closing the window by the desktop cancels it; hiding it
// by the program ends it with the result it has; a spontaneous hide
// (minimising) does not count.
class FormWidget : public Bridged<QWidget> {
public:
  // The loop of ShowModal while it runs.
  QEventLoop* modalLoop = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override {
    QtCallScope scope;
    if (auto* form = static_cast<TForm*>(control); form && form->Modal()) form->SetModalResult(mrCancel);
    Bridged<QWidget>::closeEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    if (modalLoop && !event->spontaneous()) modalLoop->quit();
    Bridged<QWidget>::hideEvent(event);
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

  FormWidget* form;
};

FormWidget& Widget(const TForm& form) { return *static_cast<FormImpl&>(form.Native()).form; }

}  // namespace

TForm::TForm() : TWinControl(std::make_unique<FormImpl>()) {
  Hide();
  SetBounds(0, 0, 320, 240);
}

std::string TForm::Caption() const { return GbkText(Native().widget->windowTitle()); }

void TForm::SetCaption(const std::string& Caption) { Native().widget->setWindowTitle(QtText(Caption)); }

void TForm::SetBorderStyle(TBorderStyle Style) {
  borderStyle_ = Style;
  QWidget* w = Native().widget;
  // New window flags hide a window that shows.
  const bool shown = w->isVisible();
  w->setWindowFlag(Qt::FramelessWindowHint, Style == bsNone);
  if (shown) w->show();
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
  if (w.isVisible()) loop.exec(QEventLoop::DialogExec);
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

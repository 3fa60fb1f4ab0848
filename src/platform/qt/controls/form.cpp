#include "platform/controls/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/controls/control_impl.h"
#include "platform/qt/controls/qt_text.h"

namespace {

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
};

struct FormImpl : TControl::Impl {
  FormImpl() : TControl::Impl(nullptr, nullptr) {
    auto* w = new FormWidget;
    widget = w;
    bridge = w;
  }
  // A form freed while it is shown modally ends its loop.
  ~FormImpl() override {
    if (QEventLoop* loop = static_cast<FormWidget*>(widget)->modalLoop) loop->quit();
  }
  bool ShowsAlone() const override { return true; }
};

FormWidget& formWidget(const TForm& form) { return *static_cast<FormWidget*>(form.Native().widget); }

}  // namespace

TForm::TForm() : TWinControl(std::make_unique<FormImpl>()) {
  Hide();
  SetBounds(0, 0, 320, 240);
}

std::string TForm::Caption() const { return GbkText(Native().widget->windowTitle()); }

void TForm::SetCaption(const std::string& Caption) { Native().widget->setWindowTitle(QtText(Caption)); }

void TForm::SetModalResult(int ModalResult) {
  modalResult_ = ModalResult;
  if (ModalResult != mrNone)
    if (QEventLoop* loop = formWidget(*this).modalLoop) loop->quit();
}

int TForm::ShowModal() {
  if (modal_) return mrNone;
  FormWidget& w = formWidget(*this);
  if (position_ == poScreenCenter)
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
    }
  modalResult_ = mrNone;
  modal_ = true;
  // Qt takes a window's modality when it shows.
  Hide();
  w.setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  w.modalLoop = &loop;
  TWeakRef<TForm> alive(this);
  loop.exec(QEventLoop::DialogExec);
  if (!alive) return mrCancel;
  w.modalLoop = nullptr;
  modal_ = false;
  Hide();
  w.setWindowModality(Qt::NonModal);
  return modalResult_;
}

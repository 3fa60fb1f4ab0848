#include "platform/controls/form.h"

#include "platform/qt/controls/control_impl.h"
#include "platform/qt/controls/qt_text.h"

namespace {

struct FormImpl : TControl::Impl {
  FormImpl() : TControl::Impl(nullptr, nullptr) {
    auto* w = new Bridged<QWidget>;
    widget = w;
    bridge = w;
  }
  bool ShowsAlone() const override { return true; }
};

}  // namespace

TForm::TForm() : TWinControl(std::make_unique<FormImpl>()) {
  Hide();
  SetBounds(0, 0, 320, 240);
}

std::string TForm::Caption() const { return GbkText(Native().widget->windowTitle()); }

void TForm::SetCaption(const std::string& Caption) { Native().widget->setWindowTitle(QtText(Caption)); }

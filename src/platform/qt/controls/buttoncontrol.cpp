// Push buttons, check boxes and radio buttons over Qt's buttons.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/radiobutton.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

// The button reports its own clicks (mouse or key) through Click.
template <class Button>
std::unique_ptr<TControl::Impl> buttonImpl() {
  auto impl = MakeImpl<Bridged<Button>>();
  auto* button = static_cast<Bridged<Button>*>(impl->widget);
  button->genericClicks = false;
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    QtCallScope scope;
    if (button->control) ControlAccess::Click(*button->control);
  });
  return impl;
}

}  // namespace

std::string TButtonControl::Caption() const { return GbkText(QtWidgetAs<QAbstractButton>(*this)->text()); }

void TButtonControl::SetCaption(const std::string& Caption) {
  QtWidgetAs<QAbstractButton>(*this)->setText(QtText(Caption));
}

TButton::TButton() : TButtonControl(buttonImpl<QPushButton>()) { SetBounds(0, 0, 75, 25); }

TCheckBox::TCheckBox() : TButtonControl(buttonImpl<QCheckBox>()) { SetBounds(0, 0, 97, 17); }

bool TCheckBox::Checked() const { return QtWidgetAs<QAbstractButton>(*this)->isChecked(); }

void TCheckBox::SetChecked(bool Checked) { QtWidgetAs<QAbstractButton>(*this)->setChecked(Checked); }

TRadioButton::TRadioButton() : TButtonControl(buttonImpl<QRadioButton>()) { SetBounds(0, 0, 113, 17); }

bool TRadioButton::Checked() const { return QtWidgetAs<QAbstractButton>(*this)->isChecked(); }

void TRadioButton::SetChecked(bool Checked) { QtWidgetAs<QAbstractButton>(*this)->setChecked(Checked); }

#include "platform/controls/combobox.h"

#include <QComboBox>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

using ComboWidget = Bridged<QComboBox>;

}  // namespace

TComboBox::TComboBox() : TWinControl(MakeImpl<ComboWidget>()) {
  auto* combo = QtWidgetAs<ComboWidget>(*this);
  // The choice is made in a list that is a window of its own, so the call
  // comes from Qt outside the box's events.
  QObject::connect(combo, &QComboBox::activated, combo, [combo](int) {
    QtCallScope scope;
    if (auto* self = static_cast<TComboBox*>(combo->control)) Raise(self->OnChange);
  });
  SetBounds(0, 0, 145, 21);
}

void TComboBox::AddItem(const std::string& Caption) { QtWidgetAs<ComboWidget>(*this)->addItem(QtText(Caption)); }

void TComboBox::ClearItems() { QtWidgetAs<ComboWidget>(*this)->clear(); }

int TComboBox::ItemCount() const { return QtWidgetAs<ComboWidget>(*this)->count(); }

std::string TComboBox::Item(int Index) const { return GbkText(QtWidgetAs<ComboWidget>(*this)->itemText(Index)); }

int TComboBox::ItemIndex() const { return QtWidgetAs<ComboWidget>(*this)->currentIndex(); }

void TComboBox::SetItemIndex(int Index) { QtWidgetAs<ComboWidget>(*this)->setCurrentIndex(Index); }

std::string TComboBox::Text() const { return GbkText(QtWidgetAs<ComboWidget>(*this)->currentText()); }

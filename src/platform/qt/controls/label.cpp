/*
 * Backs the label with a Qt label. Setting its caption resizes the label to the new text's
 * preferred size and keeps its position.
 */
#include "platform/controls/label.h"

#include <QLabel>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

using LabelWidget = Bridged<QLabel>;

}  // namespace

TLabel::TLabel() : TControl(MakeImpl<LabelWidget>()) { SetBounds(0, 0, 32, 13); }

std::string TLabel::Caption() const { return GbkText(QtWidgetAs<LabelWidget>(*this)->text()); }

void TLabel::SetCaption(const std::string& Caption) {
  auto* label = QtWidgetAs<LabelWidget>(*this);
  label->setText(QtText(Caption));
  QSize fit = label->sizeHint();
  SetBounds(Left(), Top(), fit.width(), fit.height());
}

/*
 * Backs the group box with a Qt group box whose title is the caption, converted between GBK and Qt
 * text.
 */
#include "platform/controls/groupbox.h"

#include <QGroupBox>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

using GroupWidget = Bridged<QGroupBox>;

struct GroupImpl : TControl::Impl {
  GroupImpl() : TControl::Impl(nullptr, nullptr) {
    auto* w = new GroupWidget;
    widget = w;
    bridge = w;
  }
  // Inside the frame, below the caption.
  QRect ClientRect() const override {
    constexpr int kFrame = 2;
    // The rectangle is inset 2 pixels on each side, plus the font's line height at the top. With a
    // 13-pixel font, a 185×105 box gives a 181×88 area starting at (2,15).
    return widget->rect().adjusted(kFrame, widget->fontMetrics().height() + kFrame, -kFrame, -kFrame);
  }
};

}  // namespace

TGroupBox::TGroupBox() : TWinControl(std::make_unique<GroupImpl>()) { SetBounds(0, 0, 185, 105); }

std::string TGroupBox::Caption() const { return GbkText(QtWidgetAs<GroupWidget>(*this)->title()); }

void TGroupBox::SetCaption(const std::string& Caption) { QtWidgetAs<GroupWidget>(*this)->setTitle(QtText(Caption)); }

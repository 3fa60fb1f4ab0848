/*
 * A status bar control, drawn as a row of sunken panels on a Qt widget. TStatusBar keeps each
 * panel's width and text, and AddPanel and SetPanelText change them and call Invalidate. The
 * widget's paintEvent reaches back through its control pointer to StatusBarPanels::Paint, which
 * lays the panels out from left to right. The destructor clears the bridge's control pointer, and
 * paintEvent paints only while that pointer is set.
 */
#include "platform/controls/statusbar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

// A panel's text starts this far inside its frame.
constexpr int kTextInset = 3;

class StatusWidget : public Bridged<QWidget> {
protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace

struct StatusBarPanels {
  static void Paint(const TStatusBar& bar, QWidget& widget) {
    QPainter painter(&widget);
    int left = 0;
    for (int i = 0; i < bar.PanelCount(); ++i) {
      // The last panel ignores its own Width and takes whatever is left: with a 200-pixel widget
      // and panels of 50 and 80, the second panel is 150 wide.
      const int width = i + 1 == bar.PanelCount() ? widget.width() - left : bar.panels_[i].Width;
      // The width is clamped at 0 for a last panel whose left edge already lies past the widget's
      // right edge.
      QRect box(left, 0, std::max(width, 0), widget.height());
      QStyleOptionFrame frame;
      frame.initFrom(&widget);
      frame.rect = box;
      frame.lineWidth = 1;
      frame.state |= QStyle::State_Sunken;
      widget.style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, &widget);
      painter.drawText(box.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QtText(bar.panels_[i].Text));
      left += width;
    }
  }
};

void StatusWidget::paintEvent(QPaintEvent*) {
  if (control) StatusBarPanels::Paint(static_cast<const TStatusBar&>(*control), *this);
}

// A new bar starts 200 by 19 pixels, with no panels.
TStatusBar::TStatusBar() : TControl(MakeImpl<StatusWidget>()) { SetBounds(0, 0, 200, 19); }

TStatusBar::~TStatusBar() { Native().bridge->control = nullptr; }

void TStatusBar::AddPanel(int Width, const std::string& Text) {
  panels_.push_back({Width, Text});
  Invalidate();
}

void TStatusBar::SetPanelText(int Index, const std::string& Text) {
  // at() throws std::out_of_range for an index past the end; a negative Index converts to a huge
  // size and throws too.
  panels_.at(static_cast<std::size_t>(Index)).Text = Text;
  Invalidate();
}

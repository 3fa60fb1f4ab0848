// TChildWindow: its widgets, the client area's place and the drawing of
// the frame and the caption bar.
#include "platform/controls/childwindow.h"
#include "base/setifchanged.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

class ChildFrameWidget : public Bridged<QWidget> {
protected:
  void paintEvent(QPaintEvent*) override {
    auto* window = static_cast<TChildWindow*>(control);
    if (!window) return;
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Window);
    painter.fillRect(rect(), face);
    if (window->BorderStyle() == bsNone) return;
    painter.setPen(face.darker(160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const TRect c = window->CaptionRect();
    const QRect caption(c.Left, c.Top, c.Width(), c.Height());
    const bool active = window->ActiveCaption();
    painter.fillRect(caption, active ? QColor(0, 84, 227) : QColor(128, 128, 128));
    painter.setPen(active ? Qt::white : QColor(212, 208, 200));
    QFont font = painter.font();
    font.setPixelSize(std::max(caption.height() - 6, 8));
    font.setBold(true);
    painter.setFont(font);
    const TRect b = window->CloseButtonRect();
    const QRect button(b.Left, b.Top, b.Width(), b.Height());
    painter.drawText(caption.adjusted(4, 0, -button.width() - 6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QtText(window->Caption()));
    painter.fillRect(button, face);
    painter.setPen(Qt::black);
    painter.drawLine(button.topLeft() + QPoint(3, 3), button.bottomRight() - QPoint(3, 3));
    painter.drawLine(button.topRight() + QPoint(-3, 3), button.bottomLeft() + QPoint(3, -3));
  }
};

struct ChildWindowImpl : TControl::Impl {
  ChildWindowImpl() : TControl::Impl(nullptr, nullptr) {
    frame = new ChildFrameWidget;
    widget = frame;
    bridge = frame;
    client = new QWidget(frame);
    client->setMouseTracking(true);
    client->show();
  }
  QWidget* ClientWidget() const override { return client; }
  QRect ClientRect() const override { return client->geometry(); }
  void Layout() override {
    auto* window = static_cast<TChildWindow*>(bridge->control);
    int inset = 0, captionHeight = 0;
    if (window) {
      inset = window->FrameWidth();
      captionHeight = window->CaptionRect().Height();
    }
    client->setGeometry(inset, inset + captionHeight, std::max(widget->width() - 2 * inset, 0),
                        std::max(widget->height() - 2 * inset - captionHeight, 0));
  }

  ChildFrameWidget* frame;
  QWidget* client;
};

}  // namespace

TChildWindow::TChildWindow() : TWinControl(std::make_unique<ChildWindowImpl>()) {
  Native().widget->setAutoFillBackground(true);
  Hide();
  SetBounds(0, 0, 320, 240);
  ChromeChanged();
}

void TChildWindow::ChromeChanged() {
  ControlAccess::SizeChanged(*this);
  Native().widget->update();
}

void TChildWindow::SetCaption(const std::string& Caption) {
  caption_ = Caption;
  Native().widget->update();
}

void TChildWindow::SetBorderStyle(TBorderStyle Style) {
  borderStyle_ = Style;
  ChromeChanged();
}

void TChildWindow::SetToolWindow(bool Tool) {
  toolWindow_ = Tool;
  ChromeChanged();
}

void TChildWindow::SetActiveCaption(bool Active) {
  if (!SetIfChanged(activeCaption_, Active)) return;
  // Drawn at once: the change comes with the main window's activation, and
  // after the main window's frame was changed the desktop shows a later
  // update of an inactive window only once it is active again.
  Native().widget->repaint();
}

void TChildWindow::SetStayOnTop(bool OnTop) {
  stayOnTop_ = OnTop;
  if (OnTop) BringToFront();
}

void TChildWindow::SetAlphaBlendValue(int Level) {
  alpha_ = std::clamp(Level, 0, 255);
  QWidget* w = Native().widget;
  if (alpha_ == 255) {
    w->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(alpha_ / 255.0);
  w->setGraphicsEffect(effect);
}

/*
 * Feeds synthetic mouse, keyboard, focus and window events straight to Qt widgets with
 * QApplication::sendEvent, so each event is handled before the call returns. Mouse points are
 * given in the control's coordinates. They go to the innermost visible child under the point,
 * translated into that child's coordinates. Key events go to the control's focus proxy if it has
 * one. Clicks, double clicks and drags are built as sequences of presses, moves and releases.
 */
#include "platform/controls/simulatedinput.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include "base/gbk.h"
#include "platform/controls/keycodes.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/customcontrolimpl.h"
#include "platform/qt/controls/keys.h"
#include "platform/qt/controls/qttext.h"

namespace {

// Any button value other than right or middle is treated as left.
Qt::MouseButton qtButton(TMouseButton b) {
  switch (b) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    case mbLeft:
    default: return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers modifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers m;
  if (shift & ssShift) m |= Qt::ShiftModifier;
  if (shift & ssCtrl) m |= Qt::ControlModifier;
  if (shift & ssAlt) m |= Qt::AltModifier;
  return m;
}

// The innermost visible window under `at` (control coordinates), and the
// point in its coordinates.
struct Target {
  QWidget* widget;
  QPoint at;
};

Target targetAt(TControl& control, TPoint at) {
  QWidget* outer = QtWidget(control);
  QPoint p(at.X, at.Y);
  // childAt returns null where no child lies under the point, and the control itself gets the
  // event there.
  QWidget* inner = outer->childAt(p);
  if (!inner) inner = outer;
  return {inner, inner->mapFrom(outer, p)};
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               TShiftState shift) {
  // The global point is mapped from the target widget, so a handler that reads screen positions
  // sees the same place.
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiersOf(shift));
  QApplication::sendEvent(w, &event);
}

// The text a key types, as a keyboard without Ctrl or Alt gives it.
QString typedText(std::uint16_t key, TShiftState shift) {
  // A Ctrl or Alt chord types no text.
  if (shift & (ssCtrl | ssAlt)) return {};
  switch (key) {
    case VK_RETURN: return QStringLiteral("\r");
    case VK_BACK: return QStringLiteral("\b");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_SPACE: return QStringLiteral(" ");
    default: break;
  }
  if (key >= '0' && key <= '9') return QString(QChar(key));
  // Letters are lower case unless Shift is held: 'A' with no shift gives "a".
  if (key >= 'A' && key <= 'Z') return QString(QChar((shift & ssShift) ? key : key - 'A' + 'a'));
  return {};
}

QWidget* keyTarget(TControl& control) {
  QWidget* w = QtWidget(control);
  // A control that delegates focus receives keys at its proxy.
  return w->focusProxy() ? w->focusProxy() : w;
}

}  // namespace

namespace simulate {

void Press(TControl& control, TPoint at, TMouseButton button, TShiftState shift) {
  Target t = targetAt(control, at);
  // The QPointer turns null if the press handler deletes the widget, so no context menu is sent to
  // a freed widget.
  QPointer<QWidget> pressed = t.widget;
  sendMouse(t.widget, QEvent::MouseButtonPress, t.at, qtButton(button), qtButton(button), shift);
  // The desktop asks for the context menu as the right button goes down.
  if (button != mbRight || !pressed) return;
  QContextMenuEvent menu(QContextMenuEvent::Mouse, t.at, pressed->mapToGlobal(t.at), modifiersOf(shift));
  QApplication::sendEvent(pressed, &menu);
}

void Release(TControl& control, TPoint at, TMouseButton button, TShiftState shift) {
  Target t = targetAt(control, at);
  // No button is held after the release, so held is Qt::NoButton.
  sendMouse(t.widget, QEvent::MouseButtonRelease, t.at, qtButton(button), Qt::NoButton, shift);
}

void Move(TControl& control, TPoint to, TShiftState shift) {
  Target t = targetAt(control, to);
  sendMouse(t.widget, QEvent::MouseMove, t.at, Qt::NoButton, Qt::NoButton, shift);
}

void Leave(TControl& control) {
  // Leave goes to the control itself, not to a child under the point.
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(QtWidget(control), &event);
}

void Enter(TControl& control, TPoint at) {
  Target t = targetAt(control, at);
  QEnterEvent event(QPointF(t.at), QPointF(t.at), QPointF(t.widget->mapToGlobal(t.at)));
  QApplication::sendEvent(t.widget, &event);
}

void Click(TControl& control, TPoint at, TMouseButton button, TShiftState shift) {
  Press(control, at, button, shift);
  Release(control, at, button, shift);
}

void DoubleClick(TControl& control, TPoint at) {
  Target t = targetAt(control, at);
  // The sequence is press, release, double-click, release; the double-click event stands for the
  // second press. No modifiers are sent.
  sendMouse(t.widget, QEvent::MouseButtonPress, t.at, Qt::LeftButton, Qt::LeftButton, 0);
  sendMouse(t.widget, QEvent::MouseButtonRelease, t.at, Qt::LeftButton, Qt::NoButton, 0);
  sendMouse(t.widget, QEvent::MouseButtonDblClick, t.at, Qt::LeftButton, Qt::LeftButton, 0);
  sendMouse(t.widget, QEvent::MouseButtonRelease, t.at, Qt::LeftButton, Qt::NoButton, 0);
}

void Drag(TControl& control, TPoint from, TPoint to, TMouseButton button) {
  Target t = targetAt(control, from);
  // A held button keeps every move with the window pressed.
  QPointer<QWidget> pressed = t.widget;
  Qt::MouseButton b = qtButton(button);
  sendMouse(t.widget, QEvent::MouseButtonPress, t.at, b, b, 0);
  constexpr int kSteps = 4;
  // offset is the difference between the control's and the target's coordinates. Points computed
  // later in control coordinates therefore land in the target's.
  QPoint offset = t.at - QPoint(from.X, from.Y);
  // Every move goes to the pressed widget, wherever the point is, and the loop stops if that
  // widget is deleted.
  for (int i = 1; i <= kSteps && pressed; ++i) {
    // The points use integer steps: from (0,0) to (10,6) the moves are (2,1), (5,3), (7,4) and
    // (10,6).
    QPoint p(from.X + (to.X - from.X) * i / kSteps, from.Y + (to.Y - from.Y) * i / kSteps);
    sendMouse(pressed, QEvent::MouseMove, p + offset, Qt::NoButton, b, 0);
  }
  if (pressed) sendMouse(pressed, QEvent::MouseButtonRelease, QPoint(to.X, to.Y) + offset, b, Qt::NoButton, 0);
}

void Wheel(TControl& control, TPoint at, int delta, TShiftState shift) {
  Target t = targetAt(control, at);
  // delta is the vertical angle change in eighths of a degree, so 120 is one notch on a standard
  // wheel.
  QWheelEvent event(QPointF(t.at), QPointF(t.widget->mapToGlobal(t.at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiersOf(shift), Qt::NoScrollPhase, false);
  QApplication::sendEvent(t.widget, &event);
}

void Key(TControl& control, std::uint16_t key, TShiftState shift) {
  QWidget* w = keyTarget(control);
  // A code Qt has no key for is sent as Qt::Key_unknown, still carrying any typed text.
  int qtKey = QtKeyOf(key);
  QString text = typedText(key, shift);
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiersOf(shift), text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiersOf(shift), text);
  QApplication::sendEvent(w, &release);
}

void Text(TControl& control, std::string_view text) {
  QWidget* w = keyTarget(control);
  for (std::size_t i = 0; i < text.size();) {
    // The text is stepped through by whole GBK characters, so a two-byte character becomes one
    // press and release.
    std::size_t next = gbk::nextChar(text, i);
    QString one = QtText(text.substr(i, next - i));
    i = next;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(w, &release);
  }
}

void Activate(TControl& form, bool active) {
  QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
  QApplication::sendEvent(QtWidget(form), &event);
}

void Focus(TWinControl& control) {
  QWidget* w = QtWidget(control);
  // The window is made active first, so the widget gets its focus inside an active window.
  QApplication::setActiveWindow(w->window());
  w->setFocus(Qt::MouseFocusReason);
}

void FramePress(TControl& form) {
  QWidget* w = QtWidget(form);
  // The point (-1,-1) lies outside the client area, on the frame.
  QMouseEvent event(QEvent::NonClientAreaMouseButtonPress, QPointF(-1, -1), QPointF(w->mapToGlobal(QPoint(-1, -1))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void CloseButton(TControl& form) {
  // The desktop asks the window to close; Qt hides it when its handler lets
  // it.
  QtWidget(form)->close();
}

void Later(std::function<void()> action) {
  // A zero-delay timer runs the action once, after control returns to the event loop.
  QTimer::singleShot(0, qApp, [action = std::move(action)] {
    QtCallScope scope;
    action();
  });
}

TPoint ScrollThumb(TCustomControl& control, TScrollBarKind bar) {
  QScrollBar* b = static_cast<CustomImpl&>(control.Native()).bars[bar];
  QStyleOptionSlider option;
  // The option carries the bar's range, position and steps, which the style uses to place the
  // thumb.
  option.initFrom(b);
  option.subControls = QStyle::SC_All;
  option.orientation = b->orientation();
  if (b->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = b->minimum();
  option.maximum = b->maximum();
  option.sliderPosition = b->sliderPosition();
  option.sliderValue = b->value();
  option.singleStep = b->singleStep();
  option.pageStep = b->pageStep();
  QRect thumb = b->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, b);
  // The thumb's centre is mapped from the bar into the control's coordinates, ready for Press or
  // Drag.
  QPoint centre = b->mapTo(QtWidget(control), thumb.center());
  return {centre.x(), centre.y()};
}

}  // namespace simulate

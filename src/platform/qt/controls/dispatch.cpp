// The road of Qt's input events to the handlers of controls.
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/controls/popupmenu.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/keys.h"
#include "platform/qt/controls/qttext.h"

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {

bool buttonOf(Qt::MouseButton qt, TMouseButton& button) {
  switch (qt) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
  }
}

TPoint pointOf(QPointF p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

// Each byte of typed text is one key press, as the system's keyboard gives
// a double-byte character; false when a handler swallowed one or freed the
// control.
bool typed(TWinControl& control, const QString& text, const TWeakRef<TControl>& alive) {
  for (char byte : GbkTypedText(text)) {
    char key = byte;
    ControlAccess::KeyPress(control, key);
    if (!alive || key == 0) return false;
  }
  return true;
}

// Keys with their virtual key code, then each byte of the text they type.
bool keyPressed(TWinControl& control, QKeyEvent* e, const TWeakRef<TControl>& alive) {
  TShiftState shift = ShiftStateOf(e->modifiers(), Qt::NoButton);
  if (std::uint16_t key = VirtualKeyOf(e->key())) {
    ControlAccess::KeyDown(control, key, shift);
    if (!alive || key == 0) return true;
  }
  return !typed(control, e->text(), alive);
}

}  // namespace

bool ControlBridge::Dispatch(QWidget& widget, QEvent* event) {
  TControl& c = *control;
  TWeakRef<TControl> alive(&c);
  auto* win = dynamic_cast<TWinControl*>(&c);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(event);
      TMouseButton button;
      if (!buttonOf(m->button(), button)) return false;
      TShiftState shift = ShiftStateOf(m->modifiers(), m->buttons());
      TPoint at = pointOf(widget.mapTo(c.Native().widget, m->position()));
      if (event->type() == QEvent::MouseButtonDblClick) {
        pressedHere_ = false;
        ControlAccess::DblClick(c);
        if (!alive) return true;
        shift |= ssDouble;
      } else {
        pressedHere_ = button == mbLeft;
      }
      ControlAccess::MouseDown(c, button, shift, at.X, at.Y);
      return !alive;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(event);
      TPoint at = pointOf(widget.mapTo(c.Native().widget, m->position()));
      ControlAccess::MouseMove(c, ShiftStateOf(m->modifiers(), m->buttons()), at.X, at.Y);
      return !alive;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(event);
      TMouseButton button;
      if (!buttonOf(m->button(), button)) return false;
      TPoint at = pointOf(widget.mapTo(c.Native().widget, m->position()));
      // The button is up already, as the system reports a release.
      ControlAccess::MouseUp(c, button, ShiftStateOf(m->modifiers(), m->buttons()), at.X, at.Y);
      if (!alive) return true;
      bool clicked =
          genericClicks && button == mbLeft && pressedHere_ && c.Native().ClientRect().contains(QPoint(at.X, at.Y));
      if (button == mbLeft) pressedHere_ = false;
      if (clicked) ControlAccess::Click(c);
      return !alive;
    }
    case QEvent::Leave: ControlAccess::MouseLeave(c); return !alive;
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(event);
      TPoint at = pointOf(widget.mapTo(c.Native().widget, w->position()));
      bool handled = ControlAccess::MouseWheel(c, ShiftStateOf(w->modifiers(), w->buttons()), w->angleDelta().y(), at);
      return handled || !alive;
    }
    case QEvent::KeyPress:
      if (!win) return false;
      return keyPressed(*win, static_cast<QKeyEvent*>(event), alive);
    case QEvent::KeyRelease: {
      if (!win) return false;
      auto* k = static_cast<QKeyEvent*>(event);
      // A held key repeats its presses only: controls that act on the
      // release act once, when the key really goes up.
      if (k->isAutoRepeat()) return true;
      std::uint16_t key = VirtualKeyOf(k->key());
      if (!key) return false;
      ControlAccess::KeyUp(*win, key, ShiftStateOf(k->modifiers(), Qt::NoButton));
      return !alive || key == 0;
    }
    case QEvent::InputMethod: {
      // Text composed by an input method arrives as typed bytes.
      if (!win) return false;
      auto* m = static_cast<QInputMethodEvent*>(event);
      typed(*win, m->commitString(), alive);
      m->accept();
      return true;
    }
    case QEvent::FocusIn:
      if (win) ControlAccess::Enter(*win);
      return !alive;
    case QEvent::FocusOut:
      if (win) ControlAccess::Exit(*win);
      return !alive;
    case QEvent::ContextMenu: {
      auto* m = static_cast<QContextMenuEvent*>(event);
      bool handled = false;
      ControlAccess::ContextPopup(c, pointOf(widget.mapTo(c.Native().widget, m->pos())), handled);
      if (!alive || handled) return true;
      if (TPopupMenu* menu = c.PopupMenu()) {
        menu->Popup(m->globalPos().x(), m->globalPos().y());
        return true;
      }
      return false;
    }
    case QEvent::Resize: ControlAccess::SizeChanged(c); return false;
    default: return false;
  }
}

#pragma once
// Inside the platform layer only: the Qt widgets behind window controls and
// the road of Qt's events to the controls' handlers.
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/controls/control.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/wincontrol.h"

// Counts the calls from Qt into the controls' code that are running. A Qt
// object freed during one of them goes once Qt has left it.
class QtCallScope {
public:
  QtCallScope();
  ~QtCallScope();
  QtCallScope(const QtCallScope&) = delete;
  QtCallScope& operator=(const QtCallScope&) = delete;
  static bool Active();
};

// Counts the paints of self-drawn controls that Qt runs for their windows.
// Qt refuses to paint a widget at once inside such a paint and leaves the
// window's paint undone, so a repaint asked for meanwhile waits for the
// next paint.
class QtPaintScope {
public:
  QtPaintScope();
  ~QtPaintScope();
  QtPaintScope(const QtPaintScope&) = delete;
  QtPaintScope& operator=(const QtPaintScope&) = delete;
  static bool Active();
};

// Frees `object` now, or, inside a call from Qt, once the event loop has
// left that call.
void DeleteSafely(QObject* object);

// The protected handlers of controls, for the Qt side.
struct ControlAccess {
  static void MouseDown(TControl& c, TMouseButton b, TShiftState s, int x, int y) { c.MouseDown(b, s, x, y); }
  static void MouseMove(TControl& c, TShiftState s, int x, int y) { c.MouseMove(s, x, y); }
  static void MouseUp(TControl& c, TMouseButton b, TShiftState s, int x, int y) { c.MouseUp(b, s, x, y); }
  static void MouseLeave(TControl& c) { c.MouseLeave(); }
  static void Click(TControl& c) { c.Click(); }
  static void DblClick(TControl& c) { c.DblClick(); }
  static bool MouseWheel(TControl& c, TShiftState s, int delta, TPoint at) { return c.DoMouseWheel(s, delta, at); }
  static void ContextPopup(TControl& c, TPoint at, bool& handled) { c.DoContextPopup(at, handled); }
  static void KeyDown(TWinControl& c, std::uint16_t& key, TShiftState s) { c.KeyDown(key, s); }
  static void KeyUp(TWinControl& c, std::uint16_t& key, TShiftState s) { c.KeyUp(key, s); }
  static void KeyPress(TWinControl& c, char& key) { c.KeyPress(key); }
  static void Enter(TWinControl& c) { c.DoEnter(); }
  static void Exit(TWinControl& c) { c.DoExit(); }
  static void Paint(TCustomControl& c) { c.Paint(); }
  static void FitBuffer(TCustomControl& c) { c.FitBuffer(); }
  static TBitmap& Buffer(TCustomControl& c) { return c.buffer_; }
  static void Scroll(TCustomControl& c, TScrollBarKind bar, TScrollCode code, int pos) {
    if (bar == sbVertical) c.VScroll(code, pos);
    else c.HScroll(code, pos);
  }
  // After the client size may have changed: the control fits its insides
  // and, when the size did change, its children and Resize follow.
  static void SizeChanged(TControl& c);
};

// What every widget behind a control has: the way back to its control
// (empty once the control is freed) and the routing of Qt's input events.
class ControlBridge {
public:
  TControl* control = nullptr;
  // Click after a left press and release inside; buttons report their own.
  bool genericClicks = true;

  // Gives the event to the control's handlers; true when it is used up and
  // the widget must not handle it.
  bool Dispatch(QWidget& widget, QEvent* event);

private:
  bool pressedHere_ = false;
};

template <class Base>
class Bridged : public Base, public ControlBridge {
public:
  using Base::Base;

protected:
  bool event(QEvent* event) override {
    QtCallScope scope;
    if (control && Dispatch(*this, event)) return true;
    return Base::event(event);
  }
};

struct TControl::Impl {
  Impl(QWidget* widget, ControlBridge* bridge);
  virtual ~Impl();

  // Where child controls go.
  virtual QWidget* ClientWidget() const { return widget; }
  // The client area in the widget's coordinates.
  virtual QRect ClientRect() const { return widget->rect(); }
  // Places scroll bars, fits back buffers; called with the new size.
  virtual void Layout() {}
  virtual void ChildAdded() {}
  // Invalidate of controls that draw themselves.
  virtual void MarkDirty() {}
  // Repaint: paints at once what shows, or inside a window's paint with
  // the next one.
  virtual void RepaintNow() {
    if (QtPaintScope::Active()) widget->update();
    else widget->repaint();
  }
  // Forms show as windows of their own.
  virtual bool ShowsAlone() const { return false; }
  // Before the program gives the widget the size `size`: forms let their
  // size limits allow it.
  virtual void AllowSize(QSize) {}

  QWidget* widget;
  ControlBridge* bridge;
  QSize lastClientSize;
};

// Makes the impl of a control whose widget is `Widget`, made here.
// The impl owns the widget and frees it with DeleteSafely.
template <class Widget, class... Args>
std::unique_ptr<TControl::Impl> MakeImpl(Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)...);
  return std::make_unique<TControl::Impl>(widget, widget);
}

// The widget of a control, and the control as the widget of its kind.
inline QWidget* QtWidget(const TControl& control) { return control.Native().widget; }
template <class Widget>
Widget* QtWidgetAs(const TControl& control) {
  return static_cast<Widget*>(control.Native().widget);
}

// Gives a top-level widget the window flags `flags`. Flags it has already
// change nothing; a window on the screen takes new ones in place, so that it
// is neither hidden nor moved (Qt's own road recreates the window).
void SetWindowFlags(QWidget& widget, Qt::WindowFlags flags);

// Qt's modifier keys and buttons as a shift state.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

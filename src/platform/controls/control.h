#pragma once
// A window control with the class library's shape: a place in its parent
// (left, top, width, height in the parent's client coordinates), a visible
// flag, a font, a cursor, the mouse events, and the picture of itself that
// it can paint onto any canvas.
//
// The handlers MouseDown, MouseMove, MouseUp, MouseLeave, Click, DblClick,
// DoMouseWheel, Resize and DoContextPopup are virtual, as the class library's dynamic
// methods are: a subclass overrides them, a user of a stock control assigns
// the matching On... event, which the default handler raises.
//
// A control may be freed from inside one of its own events (a click that
// replaces the page frees the button clicked): its window goes away once
// the event has returned.
//
// A control without a parent is not on screen, whatever its Visible flag
// says; a form (form.h) is the one control that shows as a window of its
// own.
#include <memory>
#include <optional>
#include <string>

#include "base/weakref.h"
#include "platform/controls/component.h"
#include "platform/controls/controlevents.h"
#include "platform/font.h"

class TCanvas;
class TPopupMenu;
class TWinControl;

// alClient: the control fills its parent's client area and follows its
// size.
enum TAlign { alNone, alClient };

class TControl : public TComponent {
public:
  ~TControl() override;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int Left) { SetBounds(Left, Top(), Width(), Height()); }
  void SetTop(int Top) { SetBounds(Left(), Top, Width(), Height()); }
  void SetWidth(int Width) { SetBounds(Left(), Top(), Width, Height()); }
  void SetHeight(int Height) { SetBounds(Left(), Top(), Width(), Height); }
  void SetBounds(int Left, int Top, int Width, int Height);
  // The inner area, without scroll bars.
  int ClientWidth() const;
  int ClientHeight() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool Visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const;
  void SetEnabled(bool Enabled);

  TWinControl* Parent() const { return parent_; }
  // The control moves into `Parent`'s client area at its current place.
  void SetParent(TWinControl* Parent);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign Align);

  // The text (GBK) that a small window shows while the mouse rests on the
  // control; empty: none.
  std::string Hint() const;
  void SetHint(const std::string& Hint);

  // The class library's cursor numbers (platform/cursor.h) over this
  // control; crDefault: the parent's.
  int Cursor() const { return cursor_; }
  void SetCursor(int Cursor);
  // The control's own font, or its parent's while it has none.
  TFont Font() const;
  void SetFont(const TFont& Font);

  // The menu that a right click shows when DoContextPopup leaves it to
  // the control; not owned.
  TPopupMenu* PopupMenu() const { return popupMenu_.Get(); }
  void SetPopupMenu(TPopupMenu* Menu);

  // While set, the mouse events go to this control wherever the pointer is.
  bool MouseCapture() const;
  void SetMouseCapture(bool Capture);

  void BringToFront();
  // Asks for a repaint when the event loop next runs.
  void Invalidate();
  // Repaints now.
  void Repaint();
  // Paints the control as it looks, children included, onto `Canvas` with
  // its top-left corner at (X, Y). Works for hidden controls too.
  void PaintTo(TCanvas& Canvas, int X, int Y);

  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnResize;
  TContextPopupEvent OnContextPopup;

  // While a CountScope lives on the stack, the controls made count in
  // Counted() until they are freed: a maker of controls for others (the
  // page objects) counts what it made, whatever they hold inside.
  class CountScope {
  public:
    CountScope() { ++open_; }
    ~CountScope() { --open_; }
    CountScope(const CountScope&) = delete;
    CountScope& operator=(const CountScope&) = delete;

  private:
    friend class TControl;
    static inline int open_ = 0;
  };
  // The controls alive that were made inside a CountScope, over every
  // window.
  static int Counted() { return counted_; }

  // The native side, for the platform layer's own code.
  struct Impl;
  Impl& Native() const { return *impl_; }

protected:
  explicit TControl(std::unique_ptr<Impl> impl);

  // Coordinates are the control's client coordinates.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The pointer has left the control (going into a child of it is not
  // leaving).
  virtual void MouseLeave();
  // A left press and release inside the control; DblClick on the second
  // press of a double click, before its MouseDown (with ssDouble).
  virtual void Click();
  virtual void DblClick();
  // True when the wheel was used here.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  // After the size of the client area changed.
  virtual void Resize();
  // Before a context menu shows; Handled := true shows none.
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);

private:
  friend struct ControlAccess;
  friend class TWinControl;

  static inline int counted_ = 0;

  std::unique_ptr<Impl> impl_;
  TWinControl* parent_ = nullptr;
  bool inCount_ = false;
  bool visible_ = true;
  TAlign align_ = alNone;
  int cursor_ = 0;
  std::optional<TFont> font_;
  TWeakRef<TPopupMenu> popupMenu_;
};

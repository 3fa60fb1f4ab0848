#pragma once
// A page's scriptable self-drawn control, as the object list drives it. The
// page-object library implements it; the viewer never sees that class.
// Pointer positions are in the control's own coordinates.
#include <cstdint>

#include "platform/mouse.h"
#include "viewer/objects/pageobject.h"

class SelfDrawnControl : public PageObject {
public:
  // A hidden control ignores input and is not painted.
  virtual void SetVisible(bool Visible) = 0;
  // Acts only on a change (its script's MouseIn and MouseOut).
  virtual void SetMouseInside(bool Inside) = 0;
  virtual void MouseMove(TShiftState Shift, int X, int Y) = 0;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void Click() = 0;
  // A wheel turn (WheelDelta as the platform gives it, negative toward the
  // user) over the point; true when something of the control scrolled, so
  // the page stays where it is.
  virtual bool MouseWheel(int /*WheelDelta*/, int /*X*/, int /*Y*/) { return false; }
  virtual void KeyPress(char& Key) = 0;
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift) = 0;
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift) = 0;
  // Lays out its nested documents again and runs its script's refresh.
  virtual void Refresh() = 0;
  // A single- or multi-line text box, which holds the text focus alone, or
  // a control with nested documents, whose text boxes may hold it: what
  // loses the focus (KillFocus) when another text box of the page takes it.
  virtual bool IsTextBox() const { return false; }
  virtual void KillFocus() {}
};

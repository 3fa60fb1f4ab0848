#pragma once
// A page's vector drawing, as the object list drives it. The page-object
// library implements it. Pointer positions are in the drawing's own
// coordinates; the drawing finds what it hits itself.
#include "platform/mouse.h"
#include "viewer/objects/pageobject.h"

class VectorShape : public PageObject {
public:
  virtual void SetMouseInside(bool Inside) = 0;
  virtual void MouseMove(TShiftState Shift, int X, int Y) = 0;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
};

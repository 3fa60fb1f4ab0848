#pragma once
// What flows of page text, tables with their rows and cells, page objects
// and board widgets share: each paints itself into the visible part of a
// host canvas and takes the mouse events that fall into its box. Owners
// keep their parts in lists and route to the first part that holds a point.
#include "platform/mouse.h"

class TCanvas;

// The visible part of a page on the host canvas, in page coordinates, and
// how far the page is scrolled: page y minus ScrollTop is canvas y.
struct TPaintArea {
  int Left = 0;
  int Width = 0;
  int Top = 0;
  int Height = 0;
  int ScrollTop = 0;
};

class TPaintedBox {
public:
  virtual ~TPaintedBox() = default;
  virtual void Paint(const TPaintArea& area, TCanvas& canvas) = 0;
  // Whether the point, in page coordinates, lies in the box.
  virtual bool Holds(int X, int Y) const = 0;
  virtual void MouseMove(TShiftState Shift, int X, int Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
};

// Whether (X, Y) lies in the box, all four edges included.
constexpr bool BoxHolds(int left, int top, int width, int height, int X, int Y) {
  return X >= left && X <= left + width && Y >= top && Y <= top + height;
}

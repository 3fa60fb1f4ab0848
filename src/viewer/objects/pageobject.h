#pragma once
// What the page's object list asks of the self-drawn objects that other
// libraries make (self-drawn controls, vector shapes, caption boxes): a
// size, a place on the page, and painting into the visible band. The
// object tests the band itself and draws shifted up by the band's scroll
// offset.
#include "platform/paintedbox.h"

class TCanvas;

class PageObject {
public:
  virtual ~PageObject() = default;
  // The object's current size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Its top-left corner in page coordinates.
  virtual void SetLeft(int Left) = 0;
  virtual void SetTop(int Top) = 0;
  virtual void SetWidth(int Width) = 0;
  virtual void Paint(const TPaintArea& area, TCanvas& canvas) = 0;
};

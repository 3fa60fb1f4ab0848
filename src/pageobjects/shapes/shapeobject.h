#pragma once
// A vector shape on a page, as the page's object list drives it: the shape
// paints into the visible band and takes the pointer in its own pixels.
#include <memory>

#include "pageobjects/shapes/vgshap.h"
#include "viewer/vectorshape.h"

class ShapeObject : public VectorShape {
public:
  explicit ShapeObject(std::unique_ptr<TVGShap> shape) : shape_(std::move(shape)) {}

  TVGShap& Shape() const { return *shape_; }

  int Width() const override { return shape_->Width(); }
  int Height() const override { return shape_->Height(); }
  void SetLeft(int Left) override { shape_->SetLeft(Left); }
  void SetTop(int Top) override { shape_->SetTop(Top); }
  void SetWidth(int Width) override { shape_->SetWidth(Width); }
  void Paint(const TPaintArea& area, TCanvas& canvas) override {
    shape_->PaintTo(area.Left, area.Width, area.Top, area.Height, area.ScrollTop, canvas);
  }
  void SetMouseInside(bool Inside) override { shape_->SetMouseInside(Inside); }
  void MouseMove(TShiftState Shift, int X, int Y) override { shape_->MouseMove(Shift, X, Y); }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    shape_->MouseDown(Button, Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override { shape_->MouseUp(Button, Shift, X, Y); }

private:
  std::unique_ptr<TVGShap> shape_;
};

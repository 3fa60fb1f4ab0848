#pragma once
// A caption box of a page (DEFINEITEM): a rectangle with a caption in its
// middle, drawn into a picture of its own, which is copied onto the page.
// The picture is made at the first redraw with the box's size at that
// moment and keeps it: a later change of the width alone neither redraws
// nor resizes it. Scripts change the caption.
#include <functional>
#include <memory>
#include <string>

#include "base/events.h"
#include "platform/bitmap.h"
#include "platform/font.h"
#include "script/values/textbudget.h"
#include "viewer/objects/pageobject.h"

class TCanvas;

class TDefinedItem : public PageObject {
public:
  // Place in page coordinates.
  int Left = 0;
  int Top = 0;
  // Set by the factory; the box itself shows no pictures.
  TGetImage OnGetImage;
  // Asks the host for its vertical scroll position.
  std::function<void(int& Offset)> OnGetScrollOffset;
  std::string FontName = kDefaultFaceName;
  int FontSize = 8;
  TColor FontColor = clBlack;
  TColor BackColor = clWhite;
  // White: the border shows only when the page sets a colour.
  TColor LineColor = clWhite;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const std::string& Caption() const { return caption_; }
  TCanvas* Canvas() const { return canvas_; }
  // None before the first redraw.
  const TBitmap* Bitmap() const { return bitmap_.get(); }

  // Redraws when the caption changes. The caption comes out of the
  // scripts' text budget: one that would pass it is a script error, and the
  // box keeps its caption.
  void SetCaption(const std::string& Caption);
  // Redraws when the height changes.
  void SetHeight(int Height);
  void SetWidth(int Width) override { width_ = Width; }
  void SetLeft(int Left) override { this->Left = Left; }
  void SetTop(int Top) override { this->Top = Top; }
  // Redraws when a canvas is given.
  void SetCanvas(TCanvas* Canvas);
  // Called after a new box is placed; nothing to do.
  void Prepare() {}
  // Draws the box into its picture and the picture onto the canvas, less
  // the scroll offset. Nothing while the box has no width or height.
  void Redraw();
  // Copies the picture onto `Canvas` when the box meets the band (touching
  // edges count).
  void PaintTo(int BandLeft, int BandWidth, int BandTop, int BandHeight, int ScrollOffset, TCanvas& Canvas);
  void Paint(const TPaintArea& area, TCanvas& canvas) override;

private:
  int ScrollOffset();

  int width_ = 0;
  int height_ = 0;
  std::string caption_;
  TextLease captionHeld_;
  TCanvas* canvas_ = nullptr;
  std::unique_ptr<TBitmap> bitmap_;
};

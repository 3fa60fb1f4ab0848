#pragma once
// A canvas on a bitmap, with the class library's drawing rules:
// - a line leaves out its end point; the pen position moves to it;
// - Rectangle and Ellipse cover Left..Right-1 and Top..Bottom-1: the brush
//   fills the inside and a pen of width 1 draws the outline on those edges;
// - TextOut puts the top-left corner of the text cell at (x, y); with a
//   solid brush it fills the cell in the brush colour first;
// - Draw, StretchDraw and CopyRect copy pixels (nearest neighbour when
//   stretched) in the canvas's CopyMode; Draw and StretchDraw leave out the
//   transparent colour of a transparent bitmap.
// A bitmap makes its own canvas (TBitmap::Canvas). Text is GBK bytes; the
// "W" forms take UTF-16 text.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "base/colors.h"
#include "base/geometry.h"
#include "platform/font.h"
#include "platform/penbrush.h"

class TBitmap;
class FontProvider;

class TCanvas {
public:
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }

  // Glyphs and metrics come from `provider`; DefaultFontProvider() at first.
  void SetFontProvider(const FontProvider& provider) { provider_ = &provider; }
  const FontProvider& GetFontProvider() const { return *provider_; }

  // Called after every drawing operation (a host repaints its window).
  std::function<void()> OnChange;
  // While OnChange runs: the part of the bitmap that the operation may have
  // changed, within ClipRect, so that a host shows that part again and not
  // the whole bitmap.
  const TRect& ChangedArea() const { return changedArea_; }

  // The whole bitmap.
  TRect ClipRect() const;
  // The bitmap's device pixels a pixel (TBitmap::PixelRatio).
  double PixelRatio() const;

  TPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);
  // `count` lines side by side in one operation: rows y = first ..
  // first + count - 1 from x = from to x = to, or with `vertical` columns
  // x = first .. from y = from to y = to; line k in colourOf(k) and
  // otherwise the pen. The pixels are those of MoveTo and LineTo for each
  // line, and the pen position ends at the last one's end. first + count - 1
  // must be an int.
  void ParallelLines(int from, int to, int first, int count, bool vertical, const std::function<TColor(int)>& colourOf);

  void FillRect(const TRect& area);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int x1, int y1, int x2, int y2);
  // The part of the ellipse in (x1, y1, x2, y2) that runs counter-clockwise
  // from where the ray from its centre through (x3, y3) meets it to where
  // the ray through (x4, y4) does; the whole ellipse when the rays agree.
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // Filled with the brush (alternate filling), outlined with the pen.
  void Polygon(std::span<const TPoint> points);

  void TextOut(int x, int y, std::string_view text);
  void TextOutW(int x, int y, std::u16string_view text);
  TSize TextExtent(std::string_view text) const;
  TSize TextExtentW(std::u16string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

  void Draw(int x, int y, const TBitmap& picture);
  void StretchDraw(const TRect& dest, const TBitmap& picture);
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

private:
  friend class TBitmap;
  friend struct QtCanvasAccess;
  struct Painter;
  explicit TCanvas(TBitmap& owner);
  // Ends painting before the bitmap changes its pixel store or drops its
  // sharp copy.
  void ReleasePainter();
  void ReleaseSharpPainter();
  Painter& ActivePainter();
  // The painter on the bitmap's sharp copy, which every drawing operation
  // draws on too; null when it has none.
  Painter* SharpPainter();
  // Runs `draw` with the painter on the pixels, then with the one on the
  // sharp copy when there is one.
  template <typename Painting>
  void PaintBoth(Painting draw);
  // Tells OnChange that the whole bitmap may have changed.
  void Changed();
  // Tells OnChange that the pixels between the corners of `area`, and
  // those `reach` pixels around them, may have changed.
  void Changed(const TRect& area, int reach);
  // How far past its points a line of the pen may reach.
  int PenReach() const;
  void PlotLine(TPoint from, TPoint to);
  void Blit(const TRect& dest, const TBitmap& picture, const TRect& sourceRect, bool keyed);

  TBitmap& owner_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<Painter> sharpPainter_;
  const FontProvider* provider_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TCopyMode copyMode_ = cmSrcCopy;
  TPoint penPos_;
  TRect changedArea_;
};

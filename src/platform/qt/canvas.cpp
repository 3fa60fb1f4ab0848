/*
 * Draws on a bitmap through a QPainter begun on first use. When the bitmap's pixel ratio is above
 * 1, each figure is repeated on its sharp copy through a second painter, so that both stay alike.
 * One-pixel lines, one-pixel rectangle outlines and copies between bitmaps are set pixel by pixel
 * by exact rules rather than by Qt's rasteriser; on the sharp copy they are filled as rectangles
 * of device pixels. Coordinates are clamped to 2^28 either way before use. Each drawing call then
 * records the changed area, widened by how far its marks can reach and clipped to the bitmap, and
 * calls OnChange.
 */
#include "platform/canvas.h"

#include <QBrush>
#include <QPen>
#include <QPolygon>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "base/workcount.h"
#include "platform/bitmap.h"
#include "platform/fontprovider.h"
#include "platform/qt/pixelops.h"
#include "platform/qt/qtgraphics.h"

// Owned through unique_ptr by the canvas; destroying it ends the painting on its image.
struct TCanvas::Painter {
  QPainter qp;
};

namespace {

std::u16string toWide(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return gbk::toUtf16(text);
  return std::u16string(text.begin(), text.end());
}

Qt::BrushStyle qtBrushStyle(TBrushStyle s) {
  switch (s) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    case bsSolid:
    // Any style not listed fills solid.
    default: return Qt::SolidPattern;
  }
}

QPainter::CompositionMode composition(TPenMode mode) {
  // Only pmXor changes how pixels combine; every other mode draws over what is there.
  return mode == pmXor ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver;
}

// Coordinates far off any bitmap are pulled in to this distance, where they
// still lie off it, so that sums of coordinates and sizes cannot overflow.
constexpr int kFar = 1 << 28;
// The clamp leaves every coordinate within 2^28 either way, so adding a size or a pen's reach
// stays far inside int.
int bounded(int v) { return std::clamp(v, -kFar, kFar); }
TRect bounded(const TRect& r) { return {bounded(r.Left), bounded(r.Top), bounded(r.Right), bounded(r.Bottom)}; }

// The angle (degrees, counter-clockwise from 3 o'clock) that Qt's arc code
// needs so that the arc ends where the ray at `rayAngle` (radians, same
// sense) meets an ellipse with half-axes a and b: Qt measures along the
// ellipse's parameter, not along the ray.
double ellipseParameter(double rayAngle, double a, double b) {
  // For a circle (a equal to b) this is just the ray's angle in degrees. For a = 2 and b = 1, a 45
  // degree ray gives atan2(2, 1), about 63.4 degrees.
  return std::atan2(a * std::sin(rayAngle), b * std::cos(rayAngle)) * 180.0 / std::numbers::pi;
}

// A pixel set by the exact rules, on a sharp copy: the device pixels under
// it.
void sharpPixels(QPainter* sharp, const QRect& pixels, TColor rgb, bool xorMode) {
  if (!sharp) return;
  // Source mode replaces the device pixels outright, as PutPixel sets the pixels themselves,
  // instead of blending.
  sharp->setCompositionMode(xorMode ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_Source);
  sharp->fillRect(pixels, ToQColor(rgb));
}

// A rectangle in pixels as device pixels of a copy at `ratio`.
TRect scaled(const TRect& r, double ratio) {
  // Each edge is rounded on its own: {1, 1, 3, 3} at ratio 1.5 becomes {2, 2, 5, 5}, since 4.5
  // rounds away from zero.
  auto at = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
  return {at(r.Left), at(r.Top), at(r.Right), at(r.Bottom)};
}

// Resets what each drawing operation sets for itself.
void resetPainter(QPainter& qp) {
  // Each operation sets only what it uses, so this keeps one operation's pen, brush or XOR mode
  // out of the next.
  qp.setRenderHint(QPainter::Antialiasing, false);
  qp.setCompositionMode(QPainter::CompositionMode_SourceOver);
  qp.setPen(Qt::NoPen);
  qp.setBrush(Qt::NoBrush);
}

}  // namespace

TCanvas::TCanvas(TBitmap& owner) : owner_(owner), provider_(&DefaultFontProvider()) {}

TCanvas::~TCanvas() = default;

void TCanvas::ReleasePainter() {
  // Both are ended because both paint on images of the bitmap's store.
  painter_.reset();
  sharpPainter_.reset();
}

void TCanvas::ReleaseSharpPainter() { sharpPainter_.reset(); }

TCanvas::Painter& TCanvas::ActivePainter() {
  if (!painter_) {
    painter_ = std::make_unique<Painter>();
    // DrawingStore makes the image the bitmap's own, with its own lease, before painting starts on
    // it.
    painter_->qp.begin(&owner_.DrawingStore().image);
  }
  // Reset on every use, not only when begun.
  resetPainter(painter_->qp);
  return *painter_;
}

TCanvas::Painter* TCanvas::SharpPainter() {
  // At a ratio of 1 there is no copy, and nothing to look up.
  if (owner_.PixelRatio() <= 1) return nullptr;
  if (!sharpPainter_) {
    // The copy's device pixel ratio makes the painter draw in pixels of
    // the bitmap.
    QImage* sharp = SharpImage(owner_.DrawingStore());
    // The sharp copy may be refused when the budget is full; drawing then reaches the pixels
    // alone.
    if (!sharp) return nullptr;
    sharpPainter_ = std::make_unique<Painter>();
    sharpPainter_->qp.begin(sharp);
  }
  resetPainter(sharpPainter_->qp);
  return sharpPainter_.get();
}

template <typename Painting>
void TCanvas::PaintBoth(Painting draw) {
  draw(ActivePainter().qp);
  if (Painter* sharp = SharpPainter()) draw(sharp->qp);
}

double TCanvas::PixelRatio() const { return owner_.PixelRatio(); }

void TCanvas::Changed() { Changed(ClipRect(), 0); }

// The corners are put in order, widened by reach on each side in 64-bit arithmetic and clamped to
// the bitmap. In a 10 x 10 bitmap, {5, 5, 2, 8} with reach 2 becomes {0, 3, 7, 10}.
void TCanvas::Changed(const TRect& area, int reach) {
  const TRect all = ClipRect();
  const auto held = [reach](std::int64_t v, std::int64_t by, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(v + by * reach, low, high));
  };
  changedArea_ = {held(std::min(area.Left, area.Right), -1, all.Left, all.Right),
                  held(std::min(area.Top, area.Bottom), -1, all.Top, all.Bottom),
                  held(std::max(area.Left, area.Right), 1, all.Left, all.Right),
                  held(std::max(area.Top, area.Bottom), 1, all.Top, all.Bottom)};
  if (OnChange) OnChange();
}

// A pen of width 3 reaches 4 pixels past the figure's coordinates.
int TCanvas::PenReach() const { return std::max(pen_.Width, 1) + 1; }

QPainter& QtCanvasAccess::Painter(TCanvas& canvas) {
  // Drawing with Qt's own painter reaches the pixels alone.
  canvas.owner_.DropSharp();
  return canvas.ActivePainter().qp;
}

// as_const picks the const PixelStore, so reading the image neither unshares it nor drops the
// sharp copy.
const QImage& QtCanvasAccess::Image(TCanvas& canvas) { return std::as_const(canvas.owner_).PixelStore().image; }

void QtCanvasAccess::Changed(TCanvas& canvas) { canvas.Changed(); }

TRect TCanvas::ClipRect() const { return {0, 0, owner_.Width(), owner_.Height()}; }

void TCanvas::PlotLine(TPoint from, TPoint to) {
  // A clear pen or an empty bitmap draws nothing.
  if (pen_.Style == psClear || owner_.Empty()) return;
  if (pen_.Width <= 1) {
    // One-pixel lines are set here, not by Qt, so that the end point is
    // left out exactly as the class library draws it.
    QImage& image = owner_.DrawingStore().image;
    TColor rgb = ColorToRGB(pen_.Color);
    bool xorMode = pen_.Mode == pmXor;
    Painter* sharp = SharpPainter();
    QPainter* sharpQp = sharp ? &sharp->qp : nullptr;
    if (from.Y == to.Y) {
      // Rows (gradients, outlines) are the common case: one run.
      int a = bounded(from.X), b = bounded(to.X);
      // A row drawn right to left is shifted by one so that the start is set and the end left out:
      // from x 7 to x 3 sets 4 to 7.
      if (b < a) std::tie(a, b) = std::pair(b + 1, a + 1);
      if (a < b) {
        PutRow(image, from.Y, a, b, rgb, xorMode);
        sharpPixels(sharpQp, QRect(a, from.Y, b - a, 1), rgb, xorMode);
      }
      return;
    }
    // Any other one-pixel line goes pixel by pixel, each also set on the sharp copy as one pixel's
    // rectangle.
    ForEachLinePixel(from, to, ClipRect(), [&](int x, int y) {
      PutPixel(image, x, y, rgb, xorMode);
      sharpPixels(sharpQp, QRect(x, y, 1, 1), rgb, xorMode);
    });
    return;
  }
  // Wider lines go to Qt with round caps and joins, on both painters.
  auto draw = [&](QPainter& qp) {
    qp.setCompositionMode(composition(pen_.Mode));
    qp.setPen(QPen(ToQColor(pen_.Color), pen_.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    qp.drawLine(bounded(from.X), bounded(from.Y), bounded(to.X), bounded(to.Y));
  };
  PaintBoth(draw);
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  PlotLine(from, {x, y});
  penPos_ = {x, y};
  // The changed area is the segment's box, widened by the pen's reach.
  Changed({bounded(from.X), bounded(from.Y), bounded(x), bounded(y)}, PenReach());
}

void TCanvas::ParallelLines(int from, int to, int first, int count, bool vertical,
                            const std::function<TColor(int)>& colourOf) {
  // Draws count lines at first to first + count - 1 across, each from `from` to `to` along the
  // other axis, in the colour colourOf gives for its index.
  if (count <= 0) return;
  auto point = [vertical](int across, int along) { return vertical ? TPoint{across, along} : TPoint{along, across}; };
  if (pen_.Width <= 1 && pen_.Style != psClear && !owner_.Empty()) {
    // One-pixel lines: each is one run of pixels, set here as PlotLine
    // sets it, with the image and the sharp copy looked up once.
    QImage& image = owner_.DrawingStore().image;
    const bool xorMode = pen_.Mode == pmXor;
    Painter* sharp = SharpPainter();
    QPainter* sharpQp = sharp ? &sharp->qp : nullptr;
    // Ordered as PlotLine orders a row, so each line leaves out its end point. When from equals
    // to, a equals b and no line is drawn.
    int a = bounded(from), b = bounded(to);
    if (b < a) std::tie(a, b) = std::pair(b + 1, a + 1);
    for (int k = 0; a < b && k < count; ++k) {
      const TColor rgb = ColorToRGB(colourOf(k));
      const int line = first + k;
      if (vertical) {
        // Vertical runs are clipped to the image's rows here.
        for (int y = std::max(a, 0); y < std::min(b, image.height()); ++y) PutPixel(image, line, y, rgb, xorMode);
        sharpPixels(sharpQp, QRect(line, a, 1, b - a), rgb, xorMode);
      } else {
        PutRow(image, line, a, b, rgb, xorMode);
        sharpPixels(sharpQp, QRect(a, line, b - a, 1), rgb, xorMode);
      }
    }
  } else {
    const TColor pen = pen_.Color;
    for (int k = 0; k < count; ++k) {
      // The slow path lends each colour to the pen and gives the pen its own colour back
      // afterwards.
      pen_.Color = colourOf(k);
      PlotLine(point(first + k, from), point(first + k, to));
    }
    pen_.Color = pen;
  }
  // The pen ends where the last line ends, as LineTo would leave it.
  penPos_ = point(first + count - 1, to);
  const TPoint start = point(first, bounded(from)), end = point(first + count - 1, bounded(to));
  Changed({start.X, start.Y, end.X, end.Y}, PenReach());
}

void TCanvas::FillRect(const TRect& area) {
  // Right and Bottom are exclusive, so the Qt rectangle's width and height are the plain
  // differences.
  TRect r = bounded(area);
  if (owner_.Empty() || r.IsEmpty() || brush_.Style == bsClear) return;
  const QBrush brush(ToQColor(brush_.Color), qtBrushStyle(brush_.Style));
  PaintBoth([&](QPainter& qp) { qp.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), brush); });
  Changed(r, 0);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (owner_.Empty()) return;
  x1 = bounded(x1), y1 = bounded(y1), x2 = bounded(x2), y2 = bounded(y2);
  // The corners are put in order, so either pair may be given first.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  bool outlined = pen_.Style != psClear;
  // The brush fills what the outline leaves; without a pen the figure is
  // one pixel smaller, as the class library draws it.
  int inset = outlined ? 1 : 0;
  // For (0, 0, 10, 10) with a pen, the brush fills 1 to 8 and the outline takes 0 and 9. Without a
  // pen it fills 0 to 8.
  QRect inside(x1 + inset, y1 + inset, x2 - x1 - 1 - inset, y2 - y1 - 1 - inset);
  auto fill = [&](QPainter& qp) {
    qp.setCompositionMode(composition(pen_.Mode));
    if (brush_.Style != bsClear && inside.width() > 0 && inside.height() > 0)
      qp.fillRect(inside, QBrush(ToQColor(brush_.Color), qtBrushStyle(brush_.Style)));
  };
  PaintBoth(fill);
  if (outlined && x2 > x1 && y2 > y1) {
    if (pen_.Width <= 1) {
      // Each pixel of the outline once, so that an XOR pen can undo it.
      QImage& image = owner_.DrawingStore().image;
      Painter* sharp = SharpPainter();
      QPainter* sharpQp = sharp ? &sharp->qp : nullptr;
      TColor rgb = ColorToRGB(pen_.Color);
      bool xorMode = pen_.Mode == pmXor;
      int right = x2 - 1, bottom = y2 - 1;
      int fromX = std::max(x1, 0), toX = std::min(right, owner_.Width() - 1);
      // The top and bottom rows take the corners, so the sides start one row in; a rectangle one
      // row or one column wide is not set twice.
      int fromY = std::max(y1 + 1, 0), toY = std::min(bottom - 1, owner_.Height() - 1);
      auto row = [&](int y) {
        PutRow(image, y, fromX, toX + 1, rgb, xorMode);
        if (toX >= fromX) sharpPixels(sharpQp, QRect(fromX, y, toX + 1 - fromX, 1), rgb, xorMode);
      };
      auto pixel = [&](int x, int y) {
        PutPixel(image, x, y, rgb, xorMode);
        sharpPixels(sharpQp, QRect(x, y, 1, 1), rgb, xorMode);
      };
      row(y1);
      if (bottom != y1) row(bottom);
      for (int y = fromY; y <= toY; ++y) {
        pixel(x1, y);
        if (right != x1) pixel(right, y);
      }
    } else {
      auto outline = [&](QPainter& qp) {
        qp.setCompositionMode(composition(pen_.Mode));
        // Square caps and miter joins keep the corners of a wide outline square.
        qp.setPen(QPen(ToQColor(pen_.Color), pen_.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        qp.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
      };
      PaintBoth(outline);
    }
  }
  Changed({x1, y1, x2, y2}, PenReach());
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (owner_.Empty()) return;
  x1 = bounded(x1), y1 = bounded(y1), x2 = bounded(x2), y2 = bounded(y2);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // A figure less than a pixel wide or high is not drawn.
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  auto draw = [&](QPainter& qp) {
    qp.setCompositionMode(composition(pen_.Mode));
    if (pen_.Style != psClear)
      qp.setPen(QPen(ToQColor(pen_.Color), std::max(pen_.Width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    qp.setBrush(QBrush(ToQColor(brush_.Color), qtBrushStyle(brush_.Style)));
    // Qt's aliased outline of (x, y, w, h) covers x..x+w, so the figure
    // stays within x1..x2-1 and y1..y2-1.
    qp.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
  };
  PaintBoth(draw);
  Changed({x1, y1, x2, y2}, PenReach());
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (owner_.Empty() || pen_.Style == psClear) return;
  x1 = bounded(x1), y1 = bounded(y1), x2 = bounded(x2), y2 = bounded(y2);
  x3 = bounded(x3), y3 = bounded(y3), x4 = bounded(x4), y4 = bounded(y4);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  // The centre and half-axes of the pixels x1 to x2 - 1: x1 = 0 and x2 = 11 give a centre of 5 and
  // a half-axis of 5.
  double cx = (x1 + x2 - 1) / 2.0, cy = (y1 + y2 - 1) / 2.0;
  double a = (x2 - x1 - 1) / 2.0, b = (y2 - y1 - 1) / 2.0;
  // Rays in the usual sense: counter-clockwise on the screen, y up.
  double rayStart = std::atan2(cy - y3, x3 - cx), rayEnd = std::atan2(cy - y4, x4 - cx);
  double start = ellipseParameter(rayStart, a, b), end = ellipseParameter(rayEnd, a, b);
  double span = end - start;
  while (span <= 0) span += 360.0;
  if (rayStart == rayEnd) span = 360.0;
  auto draw = [&](QPainter& qp) {
    qp.setCompositionMode(composition(pen_.Mode));
    qp.setPen(QPen(ToQColor(pen_.Color), std::max(pen_.Width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    qp.drawArc(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), static_cast<int>(std::lround(start * 16)),
               static_cast<int>(std::lround(span * 16)));
  };
  PaintBoth(draw);
  Changed({x1, y1, x2, y2}, PenReach());
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (owner_.Empty() || points.empty()) return;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& p : points) polygon << QPoint(bounded(p.X), bounded(p.Y));
  auto draw = [&](QPainter& qp) {
    qp.setCompositionMode(composition(pen_.Mode));
    if (pen_.Style != psClear)
      qp.setPen(QPen(ToQColor(pen_.Color), std::max(pen_.Width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    qp.setBrush(QBrush(ToQColor(brush_.Color), qtBrushStyle(brush_.Style)));
    // Odd-even filling leaves every second region of a self-crossing polygon empty.
    qp.drawPolygon(polygon, Qt::OddEvenFill);
  };
  PaintBoth(draw);
  const QRect box = polygon.boundingRect();
  // QRect's right and bottom are inclusive, so the pen's reach still covers the last pixel.
  Changed({box.left(), box.top(), box.right(), box.bottom()}, PenReach());
}

void TCanvas::TextOut(int x, int y, std::string_view text) { TextOutW(x, y, toWide(text)); }

void TCanvas::TextOutW(int x, int y, std::u16string_view text) {
  x = bounded(x), y = bounded(y);
  // Measured even on an empty bitmap, so the pen still moves past the text.
  TSize cell = provider_->Measure(font_, text);
  if (!owner_.Empty()) {
    auto draw = [&](QPainter& qp) {
      if (brush_.Style == bsSolid) qp.fillRect(QRect(x, y, cell.cx, cell.cy), ToQColor(brush_.Color));
      provider_->Draw(qp, font_, x, y, text);
    };
    PaintBoth(draw);
  }
  // The pen moves to just right of the cell, on the same top line, where the next text would
  // begin.
  penPos_ = {x + cell.cx, y};
  // A glyph may reach past its cell (an italic's slant, a wide stroke).
  Changed({x, y, x + cell.cx, y + cell.cy}, cell.cy / 2 + 1);
}

TSize TCanvas::TextExtent(std::string_view text) const {
  // Counted only for measures that come in as GBK.
  ThreadWorkCount().BytesMeasured += text.size();
  return provider_->Measure(font_, toWide(text));
}

TSize TCanvas::TextExtentW(std::u16string_view text) const { return provider_->Measure(font_, text); }

void TCanvas::Blit(const TRect& dest, const TBitmap& picture, const TRect& sourceRect, bool keyed) {
  if (owner_.Empty() || picture.Empty()) return;
  std::optional<TColor> key;
  // Only keyed copies of a picture marked transparent leave pixels out; the key is compared as 24
  // bits of colour.
  if (keyed && picture.Transparent()) key = ColorToRGB(picture.TransparentColor()) & 0xFFFFFF;
  // cmSrcInvert copies by exclusive or; any other copy mode sets the pixels.
  const bool invert = copyMode_ == cmSrcInvert;
  const bool seeThrough = keyed && picture.SeeThrough();
  CopyPixels(owner_.DrawingStore().image, dest, picture.PixelStore().image, sourceRect, key, invert, seeThrough);
  // The call also makes the sharp copy when it does not exist yet; without one, only the pixels
  // are copied.
  if (!SharpPainter()) return;
  // A picture as sharp as this one gives its sharp pixels; any other is
  // enlarged.
  const double ratio = owner_.PixelRatio();
  // The picture's own sharp copy is used only at exactly the same ratio, with both rectangles
  // scaled. Otherwise its pixels are stretched onto the scaled destination.
  const QImage* sharpSource = picture.PixelRatio() == ratio ? SharpImage(picture.PixelStore()) : nullptr;
  QImage& sharp = owner_.DrawingStore().sharp;
  if (sharpSource)
    CopyPixels(sharp, scaled(dest, ratio), *sharpSource, scaled(sourceRect, ratio), key, invert, seeThrough);
  else CopyPixels(sharp, scaled(dest, ratio), picture.PixelStore().image, sourceRect, key, invert, seeThrough);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  x = bounded(x), y = bounded(y);
  const TRect dest{x, y, x + picture.Width(), y + picture.Height()};
  // The whole picture is drawn at its own size, keyed by its transparent colour.
  Blit(dest, picture, {0, 0, picture.Width(), picture.Height()}, true);
  Changed(dest, 0);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& picture) {
  // The whole picture is stretched onto the rectangle, keyed.
  Blit(bounded(dest), picture, {0, 0, picture.Width(), picture.Height()}, true);
  Changed(bounded(dest), 0);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  // Copies from the other canvas's bitmap unkeyed, so every source pixel is copied.
  Blit(bounded(dest), source.owner_, bounded(sourceRect), false);
  Changed(bounded(dest), 0);
}

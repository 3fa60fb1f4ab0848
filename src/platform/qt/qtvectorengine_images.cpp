// QtVectorEngine: the vector engine's picture transforms and copies.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/bitmap.h"
#include "platform/qt/qtgraphics.h"
#include "platform/qt/qtvectorengine.h"

namespace {

using ImageRect = VectorEngine::ImageRect;
using Parallelogram = VectorEngine::Parallelogram;

// A rectangle as a parallelogram: top-left (x1,y1), top-right (x2,y1) and bottom-right (x2,y2);
// the fourth corner follows from these three.
Parallelogram rectangle(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y1, x2, y2}; }

// Maps the picture rectangle `r` onto the parallelogram: its top-left
// corner to the first point, top-right to the second, bottom-right to the
// third.
QTransform rectToParallelogram(const ImageRect& r, const Parallelogram& p) {
  const double x1 = r.x1, y1 = r.y1, sw = r.x2 - x1, sh = r.y2 - y1;
  // m11 and m12 are the destination's step per source unit along x, and m21 and m22 its step along
  // y. For example, r = (0,0)-(10,20) onto (5,5, 25,5, 25,45) gives m11 = 2, m12 = 0, m21 = 0, m22
  // = 2 and an offset of (5,5), so source (10,20) lands on (25,45). Callers must rule out a zero
  // width or height, as DrawImage does.
  double m11 = (p[2] - p[0]) / sw, m12 = (p[3] - p[1]) / sw;
  double m21 = (p[4] - p[2]) / sh, m22 = (p[5] - p[3]) / sh;
  return QTransform(m11, m12, m21, m22, p[0] - x1 * m11 - y1 * m21, p[1] - x1 * m12 - y1 * m22);
}

// The whole pixel that a device coordinate falls in, counted toward zero;
// nothing for coordinates beyond any picture.
std::optional<int> pixel(double v) {
  // Coordinates beyond 2^28 are refused, so the truncated value fits in an int and the 64-bit
  // offsets in CopyImage stay small.
  constexpr double kFar = 1 << 28;
  if (!std::isfinite(v) || std::abs(v) > kFar) return std::nullopt;
  // Truncation rounds toward zero: 2.7 gives 2 and -0.5 gives 0.
  return static_cast<int>(std::trunc(v));
}

}  // namespace

void QtVectorEngine::TransformImage(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1,
                                    double dx2, double dy2) {
  TransformImage(image, source, rectangle(dx1, dy1, dx2, dy2));
}

void QtVectorEngine::TransformImage(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest) {
  // The engine's current path is overwritten with the parallelogram. Its fourth corner p0 + p2 -
  // p1 closes the figure, and the same path then serves as the clip.
  QPointF p0(dest[0], dest[1]), p1(dest[2], dest[3]), p2(dest[4], dest[5]);
  path_.Clear();
  path_.MoveTo(p0);
  path_.LineTo(p1);
  path_.LineTo(p2);
  path_.LineTo(p0 + p2 - p1);
  path_.Close();
  DrawImage(image, source, dest, path_.Path());
}

void QtVectorEngine::TransformImagePath(const TBitmap& image, std::optional<ImageRect> source, double dx1, double dy1,
                                        double dx2, double dy2) {
  TransformImagePath(image, source, rectangle(dx1, dy1, dx2, dy2));
}

void QtVectorEngine::TransformImagePath(const TBitmap& image, std::optional<ImageRect> source,
                                        const Parallelogram& dest) {
  // The picture is still mapped onto `dest`, but it shows only inside the current path as the
  // caller left it.
  DrawImage(image, source, dest, path_.Path());
}

void QtVectorEngine::DrawImage(const TBitmap& image, std::optional<ImageRect> source, const Parallelogram& dest,
                               const QPainterPath& clip) {
  Unkept();  // only figures are kept
  const QImage& picture = QtImage(image);
  // Without a source, the whole picture is used, in the bitmap's pixel units.
  ImageRect r = source.value_or(ImageRect{0, 0, image.Width(), image.Height()});
  // An empty source rectangle returns here, before rectToParallelogram divides by its sides.
  if (picture.isNull() || r.x1 == r.x2 || r.y1 == r.y2 || !Drawable()) return;
  QTransform toWorld = rectToParallelogram(r, dest);
  // The prepended matrix maps y to y1 + y2 - y, which swaps the top and bottom rows of r before
  // the mapping. With r.y1 = 0 and r.y2 = 20, row 0 goes to 20.
  if (imageFlip_) toWorld = QTransform(1, 0, 0, -1, 0, double(r.y1) + r.y2) * toWorld;
  QPainterPath area = clip;
  area.setFillRule(evenOdd_ ? Qt::OddEvenFill : Qt::WindingFill);
  // The clip's bounds in device space are grown by one pixel on every side. Nothing is drawn when
  // AdmitDevice refuses them.
  if (!AdmitDevice(matrix_.mapRect(area.controlPointRect()).adjusted(-1, -1, 1, 1))) return;
  Painted({matrix_, masterAlpha_, filter_ != Filter::NoFilter}, [&](QPainter& painter) {
    // The brush's pattern is the picture, placed in world space by toWorld, so fillPath paints it
    // only where `area` covers.
    QBrush brush(picture);
    brush.setTransform(toWorld);
    painter.fillPath(area, brush);
  });
}

void QtVectorEngine::CopyImage(const TBitmap& image, std::optional<ImageRect> source, double dx, double dy) {
  Unkept();  // only figures are kept
  // Raw pixels are copied into the target. Only the anchor point passes through the matrix, so
  // there is no scaling or turning.
  if (!target_ || target_->Empty() || image.Empty()) return;
  QPointF at = matrix_.map(QPointF(dx, dy));
  std::optional<int> ax = pixel(at.x()), ay = pixel(at.y());
  if (!ax || !ay) return;
  ImageRect r = source.value_or(ImageRect{0, 0, image.Width(), image.Height()});
  // Only the part of the source inside the picture, placed as the whole
  // rectangle would be.
  int x1 = std::max(std::min(r.x1, r.x2), 0), x2 = std::min(std::max(r.x1, r.x2), image.Width());
  int y1 = std::max(std::min(r.y1, r.y2), 0), y2 = std::min(std::max(r.y1, r.y2), image.Height());
  std::int64_t left = std::int64_t{*ax} + x1 - std::min(r.x1, r.x2);
  std::int64_t top = std::int64_t{*ay} + y1 - std::min(r.y1, r.y2);
  // Only the rows and columns that land on the picture are passed over.
  const int firstY = static_cast<int>(std::clamp<std::int64_t>(y1 - top, y1, y2));
  const int endY = static_cast<int>(std::clamp<std::int64_t>(y1 + target_->Height() - top, y1, y2));
  const int firstX = static_cast<int>(std::clamp<std::int64_t>(x1 - left, x1, x2));
  const int endX = static_cast<int>(std::clamp<std::int64_t>(x1 + target_->Width() - left, x1, x2));
  // The pixel count is formed in 64 bits, and Admit may refuse the copy.
  if (!Admit(std::int64_t{endX - firstX} * (endY - firstY))) return;
  const int from = image.BytesPerPixel(), to = target_->BytesPerPixel();
  for (int y = firstY; y < endY; ++y) {
    const std::uint8_t* s = image.ScanLine(y);
    std::uint8_t* d = target_->ScanLine(static_cast<int>(top + (y - y1)));
    for (int x = firstX; x < endX; ++x) {
      const std::int64_t tx = left + (x - x1);
      const std::uint8_t* sp = s + static_cast<std::ptrdiff_t>(x) * from;
      std::uint8_t* dp = d + tx * to;
      // Only the first three bytes of each pixel are copied. A four-byte target gets the source's
      // fourth byte, or 0xFF when the source has only three.
      std::memcpy(dp, sp, 3);
      if (to == 4) dp[3] = from == 4 ? sp[3] : 0xFF;
    }
  }
}

#pragma once
// Inside the platform layer only: direct pixel work on the bitmaps' pixel
// stores, where the class library's exact rules matter more than Qt's
// rasteriser (line end points, nearest-neighbour copies, colour keys).
#include <QImage>

#include <optional>

#include "base/colors.h"
#include "base/geometry.h"

// The pixels of a one-pixel line from `from` to `to`, the end point left
// out, that lie inside `clip`: plot(x, y) for each. The pixels are those of
// Bresenham's walk; each is computed from its step, so that a line far
// longer than the picture costs only its visible part.
template <typename Plot>
void ForEachLinePixel(TPoint from, TPoint to, const TRect& clip, Plot plot) {
  using I = long long;
  I dx = I{to.X} - from.X, dy = I{to.Y} - from.Y;
  I sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  dx *= sx;
  dy *= sy;
  bool xMajor = dx >= dy;
  I major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  I start = xMajor ? from.X : from.Y, across = xMajor ? from.Y : from.X;
  I step = xMajor ? sx : sy, acrossStep = xMajor ? sy : sx;
  I low = xMajor ? clip.Left : clip.Top, high = xMajor ? clip.Right : clip.Bottom;
  I crossLow = xMajor ? clip.Top : clip.Left, crossHigh = xMajor ? clip.Bottom : clip.Right;
  // Steps k in [0, major) whose major coordinate start + step*k is inside.
  I first = step > 0 ? low - start : start - high + 1;
  I last = step > 0 ? high - start : start - low + 1;
  if (first < 0) first = 0;
  if (last > major) last = major;
  for (I k = first; k < last; ++k) {
    I m = (2 * minor * k + major - 1) / (2 * major);
    I a = start + step * k, b = across + acrossStep * m;
    if (b < crossLow || b >= crossHigh) continue;
    if (xMajor) plot(static_cast<int>(a), static_cast<int>(b));
    else plot(static_cast<int>(b), static_cast<int>(a));
  }
}

// Sets (or, with `xorMode`, combines by exclusive or) one pixel of a 24- or
// 32-bit image; pixels outside the image are ignored.
void PutPixel(QImage& image, int x, int y, TColor rgb, bool xorMode);

// PutPixel for the pixels x0..x1-1 of row y.
void PutRow(QImage& image, int y, int x0, int x1, TColor rgb, bool xorMode);

// Copies sourceRect of `source` onto destRect of `dest`, stretched by
// nearest neighbour (each target pixel takes the source pixel under its
// centre). Only colours are copied: a 32-bit target's fourth byte becomes
// 255, as its image format requires, whatever the source's is. Source
// pixels of colour `key` are left out; `xorMode` combines by exclusive or.
// With `seeThrough` (and not `xorMode`), a 32-bit source's fourth byte is
// the alpha by which its colours were mixed with white, and the target's
// colour takes the place of that white. Parts outside either image are
// skipped.
void CopyPixels(QImage& dest, const TRect& destRect, const QImage& source, const TRect& sourceRect,
                std::optional<TColor> key, bool xorMode, bool seeThrough);

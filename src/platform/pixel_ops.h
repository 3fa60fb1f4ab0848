#pragma once
// Inside the platform layer only: direct pixel work on the bitmaps' pixel
// stores, where the class library's exact rules matter more than Qt's
// rasteriser (line end points, nearest-neighbour copies, colour keys).
#include <QImage>

#include <optional>

#include "platform/colors.h"
#include "platform/geometry.h"

// The pixels of a one-pixel line from `from` to `to`, the end point left
// out, calling plot(x, y) for each (also outside the image; callers clip).
template <typename Plot>
void ForEachLinePixel(TPoint from, TPoint to, Plot plot) {
  int dx = to.X > from.X ? to.X - from.X : from.X - to.X;
  int dy = to.Y > from.Y ? to.Y - from.Y : from.Y - to.Y;
  int sx = to.X > from.X ? 1 : -1;
  int sy = to.Y > from.Y ? 1 : -1;
  int x = from.X, y = from.Y;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      plot(x, y);
      if (err > 0) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      plot(x, y);
      if (err > 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      y += sy;
    }
  }
}

// Sets (or, with `xorMode`, combines by exclusive or) one pixel of a 24- or
// 32-bit image; pixels outside the image are ignored.
void PutPixel(QImage& image, int x, int y, TColor rgb, bool xorMode);

// Copies sourceRect of `source` onto destRect of `dest`, stretched by
// nearest neighbour (each target pixel takes the source pixel under its
// centre). Source pixels of colour `key` are left out; `xorMode` combines
// by exclusive or. Parts outside either image are skipped.
void CopyPixels(QImage& dest, const TRect& destRect, const QImage& source, const TRect& sourceRect,
                std::optional<TColor> key, bool xorMode);

#include "platform/qt/pixel_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int bytesPerPixel(const QImage& image) { return image.depth() / 8; }

}  // namespace

void PutPixel(QImage& image, int x, int y, TColor rgb, bool xorMode) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  std::uint8_t* p = image.scanLine(y) + static_cast<std::ptrdiff_t>(x) * bytesPerPixel(image);
  const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(GetBValue(rgb)), static_cast<std::uint8_t>(GetGValue(rgb)),
                               static_cast<std::uint8_t>(GetRValue(rgb))};
  for (int k = 0; k < 3; ++k) p[k] = xorMode ? static_cast<std::uint8_t>(p[k] ^ bgr[k]) : bgr[k];
  if (!xorMode && bytesPerPixel(image) == 4) p[3] = 0xFF;
}

void PutRow(QImage& image, int y, int x0, int x1, TColor rgb, bool xorMode) {
  if (y < 0 || y >= image.height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image.width());
  if (x0 >= x1) return;
  const int bpp = bytesPerPixel(image);
  const std::uint8_t b = static_cast<std::uint8_t>(GetBValue(rgb)), g = static_cast<std::uint8_t>(GetGValue(rgb)),
                     r = static_cast<std::uint8_t>(GetRValue(rgb));
  std::uint8_t* p = image.scanLine(y) + static_cast<std::ptrdiff_t>(x0) * bpp;
  for (int x = x0; x < x1; ++x, p += bpp) {
    if (xorMode) {
      p[0] ^= b;
      p[1] ^= g;
      p[2] ^= r;
    } else {
      p[0] = b;
      p[1] = g;
      p[2] = r;
      if (bpp == 4) p[3] = 0xFF;
    }
  }
}

void CopyPixels(QImage& dest, const TRect& destRect, const QImage& source, const TRect& sourceRect,
                std::optional<TColor> key, bool xorMode) {
  const std::int64_t dw = destRect.Width(), dh = destRect.Height();
  const std::int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || source.isNull() || dest.isNull()) return;

  // Copying within one image: read from a snapshot so that overlapping
  // areas are not read after they were written.
  QImage snapshot;
  const QImage* from = &source;
  if (source.constBits() == dest.constBits()) {
    snapshot = source.copy();
    from = &snapshot;
  }

  const int dbpp = bytesPerPixel(dest), sbpp = bytesPerPixel(*from);
  const int x0 = std::max<std::int64_t>(destRect.Left, 0), x1 = std::min<std::int64_t>(destRect.Right, dest.width());
  const int y0 = std::max<std::int64_t>(destRect.Top, 0), y1 = std::min<std::int64_t>(destRect.Bottom, dest.height());
  if (x0 >= x1 || y0 >= y1) return;

  // Source column of every target column, -1 where it falls outside.
  std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
  bool identity = sw == dw && dbpp == sbpp;
  for (int x = x0; x < x1; ++x) {
    std::int64_t i = x - destRect.Left;
    std::int64_t sx = sourceRect.Left + (2 * i + 1) * sw / (2 * dw);
    columns[static_cast<std::size_t>(x - x0)] = sx >= 0 && sx < from->width() ? static_cast<int>(sx) : -1;
    if (columns[static_cast<std::size_t>(x - x0)] < 0) identity = false;
  }

  std::uint8_t kb = 0, kg = 0, kr = 0;
  if (key) {
    kb = static_cast<std::uint8_t>(GetBValue(*key));
    kg = static_cast<std::uint8_t>(GetGValue(*key));
    kr = static_cast<std::uint8_t>(GetRValue(*key));
  }

  for (int y = y0; y < y1; ++y) {
    std::int64_t j = y - destRect.Top;
    std::int64_t sy = sourceRect.Top + (2 * j + 1) * sh / (2 * dh);
    if (sy < 0 || sy >= from->height()) continue;
    const std::uint8_t* srow = from->constScanLine(static_cast<int>(sy));
    std::uint8_t* drow = dest.scanLine(y);
    if (identity && !key && !xorMode) {
      std::uint8_t* d = drow + static_cast<std::ptrdiff_t>(x0) * dbpp;
      std::memcpy(d, srow + static_cast<std::ptrdiff_t>(columns[0]) * sbpp,
                  static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(dbpp));
      if (dbpp == 4)
        for (int x = x0; x < x1; ++x, d += 4) d[3] = 0xFF;
      continue;
    }
    for (int x = x0; x < x1; ++x) {
      int sx = columns[static_cast<std::size_t>(x - x0)];
      if (sx < 0) continue;
      const std::uint8_t* s = srow + static_cast<std::ptrdiff_t>(sx) * sbpp;
      if (key && s[0] == kb && s[1] == kg && s[2] == kr) continue;
      std::uint8_t* d = drow + static_cast<std::ptrdiff_t>(x) * dbpp;
      if (xorMode) {
        d[0] ^= s[0];
        d[1] ^= s[1];
        d[2] ^= s[2];
      } else {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        if (dbpp == 4) d[3] = 0xFF;
      }
    }
  }
}

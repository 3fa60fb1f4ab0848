#include "support/pixels.h"

#include <algorithm>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/qt/qtgraphics.h"

std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor colour, TPixelFormat format) {
  auto bitmap = std::make_unique<TBitmap>(width, height, format);
  bitmap->Canvas().Brush().Color = colour;
  bitmap->Canvas().Brush().Style = bsSolid;
  bitmap->Canvas().FillRect({0, 0, width, height});
  return bitmap;
}

std::vector<std::string> InkRows(const TBitmap& bitmap, TColor ink) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) row += bitmap.Pixel(x, y) == ColorToRGB(ink) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

int ColourDistance(TColor a, TColor b) {
  a = ColorToRGB(a);
  b = ColorToRGB(b);
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

std::unique_ptr<TBitmap> ShownPixels(const TBitmap& bitmap) {
  const QImage image = QtShownImage(bitmap).convertToFormat(QImage::Format_BGR888);
  auto shown = std::make_unique<TBitmap>(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) std::copy_n(image.constScanLine(y), 3 * image.width(), shown->ScanLine(y));
  return shown;
}

bool FinerThanTwoByTwo(const TBitmap& shown) {
  for (int y = 0; y + 1 < shown.Height(); y += 2)
    for (int x = 0; x + 1 < shown.Width(); x += 2) {
      const TColor c = shown.Pixel(x, y);
      if (shown.Pixel(x + 1, y) != c || shown.Pixel(x, y + 1) != c || shown.Pixel(x + 1, y + 1) != c) return true;
    }
  return false;
}

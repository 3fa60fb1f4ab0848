/*
 * Builds, reads and compares small TBitmap pictures for pixel tests, and makes a tiny run-length
 * BMP file. Comparisons go pixel by pixel through TBitmap::Pixel. Where a TColor is given,
 * ColorToRGB first brings it to RGB.
 */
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
    // The ink is turned into RGB so that a system colour constant matches the pixel it paints. A 3
    // x 2 bitmap gives rows such as "#.." and "..#".
    for (int x = 0; x < bitmap.Width(); ++x) row += bitmap.Pixel(x, y) == ColorToRGB(ink) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

int ColourDistance(TColor a, TColor b) {
  a = ColorToRGB(a);
  b = ColorToRGB(b);
  // Example: (255, 0, 0) against (250, 10, 0) gives 10, the largest of 5, 10 and 0.
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  // A size mismatch answers false before any pixel is read.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

std::unique_ptr<TBitmap> ShownPixels(const TBitmap& bitmap) {
  // The shown image is brought to 3 bytes a pixel, blue first. Each of its scan lines is then
  // copied straight into the matching row of the new bitmap.
  const QImage image = QtShownImage(bitmap).convertToFormat(QImage::Format_BGR888);
  auto shown = std::make_unique<TBitmap>(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) std::copy_n(image.constScanLine(y), 3 * image.width(), shown->ScanLine(y));
  return shown;
}

bool FinerThanTwoByTwo(const TBitmap& shown) {
  // Only whole squares starting on even coordinates are checked. In a 5 x 5 picture the last row
  // and column never start a square.
  for (int y = 0; y + 1 < shown.Height(); y += 2)
    for (int x = 0; x + 1 < shown.Width(); x += 2) {
      const TColor c = shown.Pixel(x, y);
      if (shown.Pixel(x + 1, y) != c || shown.Pixel(x, y + 1) != c || shown.Pixel(x + 1, y + 1) != c) return true;
    }
  return false;
}

std::string RunLengthBmp(std::uint32_t width, std::uint32_t height) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // The file header is 14 bytes, the info header 40, and the two palette entries 4 bytes each. The
  // pixel data therefore starts at byte 62, and the file is 64 bytes long whatever the width and
  // height.
  const std::uint32_t dataAt = 14 + 40 + 2 * 4;
  bytes += "BM";
  put(dataAt + 2, 4);
  put(0, 4);
  put(dataAt, 4);
  for (std::uint32_t field : {40u, width, height}) put(field, 4);
  put(1, 2);                                                           // planes
  put(8, 2);                                                           // bits a pixel
  for (std::uint32_t field : {1u, 2u, 0u, 0u, 2u, 0u}) put(field, 4);  // RLE8, data size, resolution, colours
  // Palette entries are written low byte first: blue, green, red, then a zero.
  put(0x00FF0000, 4);                                                  // red, then black
  put(0, 4);
  bytes += std::string("\0\1", 2);  // the end of the picture
  return bytes;
}

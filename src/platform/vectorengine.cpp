#include "platform/vectorengine.h"

#include "platform/bitmap.h"

void BitmapAlphaTransparency(TBitmap& bitmap, std::uint8_t alpha) {
  // A picture without width or height has no rows to touch.
  if (bitmap.PixelFormat() != pf32bit || bitmap.Empty()) return;
  const int width = bitmap.Width(), height = bitmap.Height();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) p[4 * x + 3] = alpha;
  }
}

#include "platform/vectorengine.h"

#include "platform/bitmap.h"

void BitmapAlphaTransparency(TBitmap& bitmap, std::uint8_t alpha) {
  // A picture without width or height has no rows to touch.
  if (bitmap.PixelFormat() != pf32bit || bitmap.Empty()) return;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) p[4 * x + 3] = alpha;
  }
}

#include "platform/vectorengine.h"

#include <bit>
#include <cstring>

#include "platform/bitmap.h"

void BitmapAlphaTransparency(TBitmap& bitmap, std::uint8_t alpha) {
  // A picture without width or height has no rows to touch.
  if (bitmap.PixelFormat() != pf32bit || bitmap.Empty()) return;
  const int width = bitmap.Width(), height = bitmap.Height();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.ScanLine(y);
    if constexpr (std::endian::native == std::endian::little) {
      // Whole pixels at a time, the fourth byte being the word's top one.
      const std::uint32_t top = std::uint32_t{alpha} << 24;
      for (int x = 0; x < width; ++x, p += 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        v = (v & 0xFFFFFF) | top;
        std::memcpy(p, &v, 4);
      }
    } else {
      for (int x = 0; x < width; ++x) p[4 * x + 3] = alpha;
    }
  }
}

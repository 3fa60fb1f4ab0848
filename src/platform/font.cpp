/*
 * Converts a point size to an em height in device pixels.
 */
#include "platform/font.h"

#include <algorithm>
#include <cstdint>

#include "base/limits/pagelimits.h"

int TFont::PixelSize(int pixelsPerInch) const {
  // A negative Size counts by its magnitude. The 64-bit math keeps the negation and the product
  // from overflowing.
  std::int64_t points = Size < 0 ? -static_cast<std::int64_t>(Size) : Size;
  std::int64_t ppi = std::max(pixelsPerInch, 1);
  // Rounded half away from zero, as MulDiv rounds.
  std::int64_t px = (points * ppi + 36) / 72;
  return static_cast<int>(
      std::clamp<std::int64_t>(px, 1, std::max<std::int64_t>(limits::kFontPixelSize * ppi / 96, 1)));
}

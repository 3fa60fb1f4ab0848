#pragma once
// Small GIF pictures for tests, written byte by byte: four colours, frames
// of colour indices (one byte a pixel, rows top to bottom), looping for
// ever.
#include <cstdint>
#include <string>
#include <vector>

#include "base/colors.h"

struct GifFrame {
  std::vector<std::uint8_t> pixels;
  int delayMs = 100;
};

// `transparent` is a colour index shown as see-through, or -1.
std::string GifBytes(int width, int height, const std::vector<TColor>& palette, const std::vector<GifFrame>& frames,
                     int transparent = -1);

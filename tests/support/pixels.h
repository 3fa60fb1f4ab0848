#pragma once
// Helpers for pixel checks on small bitmaps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/colors.h"
#include "platform/bitmap.h"

// A bitmap of the given size in one colour.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor colour, TPixelFormat format = pf24bit);

// The bitmap's rows as text: '#' where a pixel has colour `ink`, '.'
// elsewhere; easy to compare with a picture written in the test.
std::vector<std::string> InkRows(const TBitmap& bitmap, TColor ink);

// The largest difference between the red, green or blue parts of two
// colours: a tolerance for anti-aliased and blended pixels.
int ColourDistance(TColor a, TColor b);

// True when both bitmaps have the same size and the same colours.
bool SamePixels(const TBitmap& a, const TBitmap& b);

// The picture as a screen shows it: its sharp copy at its full size in
// device pixels (TBitmap::PixelRatio), or its own pixels at a ratio of 1.
std::unique_ptr<TBitmap> ShownPixels(const TBitmap& bitmap);

// Whether some 2 x 2 square of device pixels, on the even grid that an
// enlarged picture fills with single pixels, holds two colours: the
// picture has detail finer than its pixels.
bool FinerThanTwoByTwo(const TBitmap& shown);

// A BMP of 8 bits a pixel, run-length coded, whose runs end at once: a
// picture of any size in a few bytes, every pixel red.
std::string RunLengthBmp(std::uint32_t width, std::uint32_t height);

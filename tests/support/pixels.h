#pragma once
// Helpers for pixel checks on small bitmaps.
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

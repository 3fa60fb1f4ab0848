#pragma once
// Colour gradients drawn as pen lines, and gradient fillings from a stop
// list "colour;percent;colour;percent...": each pair is a stop at
// that percentage of the height, top to bottom. A colour is a colour name
// or number ("#" read as "$"); a percent may carry "%". A colour or percent
// that cannot be read throws EConvertError.
#include <string_view>

#include "base/colors.h"
#include "base/geometry.h"

class TBitmap;
class TCanvas;

// Lines first..last (inclusive), each `length` long from `start`, with the
// canvas's pen: orientation 0 horizontal lines at y = first..last,
// orientation 1 vertical lines at x = first..last; other orientations draw
// nothing. Line i of n has from + (to − from) × i / n in each colour byte,
// so the first line already carries one step and the last is `to`.
void DrawGradientLines(TCanvas& canvas, int start, int first, int last, int orientation, TColor from, TColor to,
                       int length);

// Fills `rect` between its first and last stops; an empty stop list
// paints nothing.
void FillGradientRect(std::string_view stops, TCanvas& canvas, const TRect& rect);
// The same over the whole bitmap.
void FillGradientBitmap(std::string_view stops, TBitmap& bitmap);

/*
 * Makes fades, cross-fades and slides between 24-bit bitmaps. Each fade and blend clamps the
 * percent and calls prepare(), which sizes the output and switches the pictures it is given to
 * 24-bit. It then walks scan lines and mixes each byte with mix(), which rounds through
 * roundPercent(). SlideBitmaps uses the same rounding to get an offset, then draws both pictures
 * through the output's canvas. Note that prepare() also changes the caller's source picture.
 */
#include "markup/paint/bitmaptransitions.h"

#include <algorithm>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// n / 100 rounded to the nearest integer, a half to the even neighbour.
std::int64_t roundPercent(std::int64_t n) {
  // Integer division truncates toward zero, so q and r share n's sign. For n = −250: q = −2, r =
  // −50, twice = 100, and q is even, so −2 is kept. For n = 350: q = 3, twice = 100, and q is odd,
  // so the result is 4.
  std::int64_t q = n / 100, r = n % 100;
  std::int64_t sign = n < 0 ? -1 : 1;
  std::int64_t twice = 2 * (r < 0 ? -r : r);
  if (twice > 100 || (twice == 100 && q % 2 != 0)) q += sign;
  return q;
}

// base − round(percent × (base − toward) / 100).
std::uint8_t mix(int base, int toward, int percent) {
  // For example, base 200, toward 0 and 25 %: 25 × 200 = 5000, which rounds to 50, so the result
  // is 150. With percent in 0..100 the result stays between base and toward, so it fits a byte.
  return static_cast<std::uint8_t>(base - roundPercent(std::int64_t{percent} * (base - toward)));
}

int clampPercent(int percent) { return std::clamp(percent, 0, 100); }

void prepare(TBitmap& source, TBitmap& output) {
  if (output.Width() != source.Width() || output.Height() != source.Height())
    output.SetSize(source.Width(), source.Height());
  // Both pictures must be 24-bit before ScanLine is read, because forEachPixel steps three bytes
  // per pixel.
  source.SetPixelFormat(pf24bit);
  output.SetPixelFormat(pf24bit);
}

// Calls mixPixel(sourceBytes, outputBytes) for every pixel.
template <typename MixPixel>
void forEachPixel(const TBitmap& source, TBitmap& output, MixPixel mixPixel) {
  // Only width × 3 bytes of each row are touched, so any row padding is left alone.
  int bytes = source.Width() * 3;
  for (int y = 0; y < source.Height(); ++y) {
    const std::uint8_t* s = source.ScanLine(y);
    std::uint8_t* o = output.ScanLine(y);
    for (int i = 0; i < bytes; i += 3) mixPixel(s + i, o + i);
  }
}

}  // namespace

void FadeBitmapToColor(TBitmap& source, TColor colour, int percent, TBitmap& output) {
  percent = clampPercent(percent);
  prepare(source, output);
  const int c[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
  forEachPixel(source, output, [&](const std::uint8_t* s, std::uint8_t* o) {
    for (int k = 0; k < 3; ++k) o[k] = mix(s[k], c[k], percent);
  });
}

void FadeColorToBitmap(TColor colour, TBitmap& source, int percent, TBitmap& output) {
  percent = clampPercent(percent);
  prepare(source, output);
  const int c[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
  forEachPixel(source, output, [&](const std::uint8_t* s, std::uint8_t* o) {
    for (int k = 0; k < 3; ++k) o[k] = mix(c[k], s[k], percent);
  });
}

void BlendBitmaps(TBitmap& first, TBitmap& second, int percent, TBitmap& output) {
  // This returns before any clamping, sizing or format change, so the output keeps whatever it
  // held.
  if (first.Width() != second.Width() || first.Height() != second.Height()) return;
  percent = clampPercent(percent);
  prepare(first, output);
  second.SetPixelFormat(pf24bit);
  int bytes = first.Width() * 3;
  for (int y = 0; y < first.Height(); ++y) {
    const std::uint8_t* f = first.ScanLine(y);
    const std::uint8_t* s = second.ScanLine(y);
    std::uint8_t* o = output.ScanLine(y);
    // All three pictures are 24-bit and equally wide, so channels line up byte for byte and no
    // per-pixel loop is needed.
    for (int i = 0; i < bytes; ++i) o[i] = mix(f[i], s[i], percent);
  }
}

void SlideBitmaps(TBitmap& from, TBitmap& to, int percent, int direction, TBitmap& output) {
  percent = clampPercent(percent);
  int w = from.Width(), h = from.Height();
  if (output.Width() != w || output.Height() != h) output.SetSize(w, h);
  // For example, 30 % of a width of 200 in direction 1 gives d = 60, so `to` is drawn at x = −140
  // and `from` at x = 60. Directions 3 and 4 use the height instead.
  auto d = static_cast<int>(roundPercent(std::int64_t{percent} * (direction == 3 || direction == 4 ? h : w)));
  TPoint toAt{0, 0}, fromAt{0, 0};
  switch (direction) {
    case 1: toAt = {d - w, 0}, fromAt = {d, 0}; break;
    case 2: toAt = {w - d, 0}, fromAt = {-d, 0}; break;
    case 3: toAt = {0, d - h}, fromAt = {0, d}; break;
    case 4: toAt = {0, h - d}, fromAt = {0, -d}; break;
    default: break;
  }
  TCanvas& canvas = output.Canvas();
  // `to` goes first so that `from` covers it wherever the two overlap, as in the default case
  // where both sit at 0, 0.
  canvas.Draw(toAt.X, toAt.Y, to);
  canvas.Draw(fromAt.X, fromAt.Y, from);
}

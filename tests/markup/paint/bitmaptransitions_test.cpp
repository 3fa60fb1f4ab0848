/*
 * Checks the picture transitions on filled bitmaps and one-pixel pictures whose stored bytes are
 * written and read directly. Fades and blends mix each stored byte, rounding halves to even, with
 * percent 0 giving the first input and 100 the second; percentages outside 0..100 are held to that
 * range. The output takes the source's size and is 24-bit, and a 32-bit source is switched to
 * 24-bit too. Slides shift both pictures by a rounded share of the width or height.
 */
#include "markup/paint/bitmaptransitions.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/pixels.h"

using Rows = std::vector<std::string>;

namespace {

// A one-pixel picture with the stored bytes blue, green, red.
std::unique_ptr<TBitmap> Pixel(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  auto p = std::make_unique<TBitmap>(1, 1);
  p->ScanLine(0)[0] = b;
  p->ScanLine(0)[1] = g;
  p->ScanLine(0)[2] = r;
  return p;
}

// Returns the first pixel's three stored bytes as ints, so a failure prints numbers rather than
// characters.
std::vector<int> Bytes(const TBitmap& b) {
  const std::uint8_t* p = b.ScanLine(0);
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(FadeBitmapToColor, EndsAtTheSourceAndAtTheColour) {
  auto source = FilledBitmap(3, 2, RGB(10, 200, 77));
  TBitmap out;
  // At 0 percent the colour plays no part.
  FadeBitmapToColor(*source, 0x123456, 0, out);
  EXPECT_TRUE(SamePixels(out, *source));
  // The colour's highest byte mixes into red: $FF0000 over white is red.
  auto white = FilledBitmap(3, 2, clWhite);
  FadeBitmapToColor(*white, 0xFF0000, 100, out);
  EXPECT_EQ(InkRows(out, clRed), (Rows{"###", "###"}));
  EXPECT_EQ(out.PixelFormat(), pf24bit);
}

TEST(FadeBitmapToColor, RoundsHalvesToEven) {
  struct Case {
    std::uint8_t stored;
    int percent;
    int expected;
  };
  // Toward colour 0: stored − round(percent × stored / 100).
  for (const Case& c : {Case{1, 50, 1}, {5, 50, 3}, {3, 50, 1}, {7, 50, 3}, {200, 33, 134}, {255, 100, 0}}) {
    auto p = Pixel(c.stored, c.stored, c.stored);
    TBitmap out;
    FadeBitmapToColor(*p, 0, c.percent, out);
    EXPECT_EQ(Bytes(out), (std::vector<int>{c.expected, c.expected, c.expected})) << int(c.stored) << " " << c.percent;
  }
}

TEST(FadeBitmapToColor, PairsTheColourBytesWithTheStoredBytes) {
  auto p = Pixel(0, 0, 0);
  TBitmap out;
  // The colour's lowest byte goes to the first stored byte, and its highest to the third, the one
  // that mixes into red.
  FadeBitmapToColor(*p, 0x302010, 100, out);
  EXPECT_EQ(Bytes(out), (std::vector<int>{0x10, 0x20, 0x30}));
}

TEST(FadeColorToBitmap, EndsAtTheColourAndAtTheSource) {
  auto source = FilledBitmap(2, 2, RGB(10, 200, 77));
  TBitmap out;
  FadeColorToBitmap(0x0000FF, *source, 0, out);
  EXPECT_EQ(InkRows(out, clBlue), (Rows{"##", "##"}));
  FadeColorToBitmap(0x0000FF, *source, 100, out);
  EXPECT_TRUE(SamePixels(out, *source));
  auto p = Pixel(0, 0, 0);
  // Half way from colour 5 toward stored 0 is a move of 2.5, rounded to 2, so 3.
  FadeColorToBitmap(0x050505, *p, 50, out);
  EXPECT_EQ(Bytes(out), (std::vector<int>{3, 3, 3}));
}

TEST(Fades, SizeTheOutputSwitchTo24BitAndHoldPercentagesInRange) {
  auto source = FilledBitmap(4, 3, clWhite, pf32bit);
  auto out = FilledBitmap(1, 7, clRed);
  // 150 is held to 100, so white fades fully to black, and the 1 × 7 red output takes the source's
  // 4 × 3 size.
  FadeBitmapToColor(*source, 0, 150, *out);
  EXPECT_EQ(out->Width(), 4);
  EXPECT_EQ(out->Height(), 3);
  EXPECT_EQ(source->PixelFormat(), pf24bit);
  EXPECT_EQ(out->Pixel(3, 2), clBlack);
  // -20 is held to 0 and leaves the source's white.
  FadeBitmapToColor(*source, 0, -20, *out);
  EXPECT_EQ(out->Pixel(3, 2), clWhite);
}

TEST(BlendBitmaps, MixesTwoPicturesOfOneSize) {
  auto first = Pixel(0, 100, 5);
  auto second = Pixel(255, 0, 0);
  TBitmap out;
  BlendBitmaps(*first, *second, 0, out);
  EXPECT_EQ(Bytes(out), (std::vector<int>{0, 100, 5}));
  BlendBitmaps(*first, *second, 100, out);
  EXPECT_EQ(Bytes(out), (std::vector<int>{255, 0, 0}));
  BlendBitmaps(*first, *second, 50, out);
  EXPECT_EQ(Bytes(out), (std::vector<int>{128, 50, 3}));  // 127.5 → 128, 2.5 → 2
}

TEST(BlendBitmaps, PicturesOfDifferentSizesLeaveTheOutputUntouched) {
  auto first = FilledBitmap(2, 2, clWhite);
  auto second = FilledBitmap(2, 3, clBlack);
  auto out = FilledBitmap(5, 1, clRed);
  // The sizes differ, so nothing is written, and the output keeps its size and red.
  BlendBitmaps(*first, *second, 50, *out);
  EXPECT_EQ(out->Width(), 5);
  EXPECT_EQ(InkRows(*out, clRed), (Rows{"#####"}));
}

TEST(SlideBitmaps, MovesBothPicturesInEveryDirection) {
  struct Case {
    int direction, percent;
    Rows toShows;  // where the to-picture (blue) shows
  };
  // Direction 1 brings the to-picture in from the left, 2 from the right, 3 from the top and 4
  // from the bottom. For direction 3, 34 percent of 3 rows is 1.02, so one row. Direction 7 shows
  // none of it.
  const Case cases[] = {
      {1, 0, {"....", "....", "...."}},  {1, 100, {"####", "####", "####"}}, {1, 50, {"##..", "##..", "##.."}},
      {2, 0, {"....", "....", "...."}},  {2, 100, {"####", "####", "####"}}, {2, 50, {"..##", "..##", "..##"}},
      {3, 0, {"....", "....", "...."}},  {3, 100, {"####", "####", "####"}}, {3, 34, {"####", "....", "...."}},
      {4, 0, {"....", "....", "...."}},  {4, 100, {"####", "####", "####"}}, {4, 34, {"....", "....", "####"}},
      {7, 60, {"....", "....", "...."}},
  };
  for (const Case& c : cases) {
    auto from = FilledBitmap(4, 3, clRed);
    auto to = FilledBitmap(4, 3, clBlue);
    TBitmap out;
    SlideBitmaps(*from, *to, c.percent, c.direction, out);
    EXPECT_EQ(InkRows(out, clBlue), c.toShows) << c.direction << " " << c.percent;
  }
}

TEST(SlideBitmaps, RoundsTheShiftHalfToEven) {
  // 50 % of 5 is 2.5, which rounds to 2.
  auto from = FilledBitmap(5, 1, clRed);
  auto to = FilledBitmap(5, 1, clBlue);
  TBitmap out;
  SlideBitmaps(*from, *to, 50, 1, out);
  EXPECT_EQ(InkRows(out, clBlue), (Rows{"##..."}));
}

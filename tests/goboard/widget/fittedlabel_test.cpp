#include "goboard/widget/fittedlabel.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

TEST(FittedLabel, CentresTheTextInTheCellOnAClearBrush) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  auto bitmap = FilledBitmap(30, 30, clWhite);
  bitmap->Canvas().Brush().Color = clRed;  // must not fill the text cell
  // The cell is limited to 20 × 20: "A" (6 × 12) lands at (5 + 7, 2 + 4).
  DrawFittedLabel(40, 40, 5, bitmap->Canvas(), "A", 2);
  auto ink = InkRows(*bitmap, clBlack);
  // The fixed glyph is its 6 × 12 cell inset by one pixel: x 13..16, y 7..16.
  EXPECT_EQ(ink[6].substr(10, 10), "..........");
  EXPECT_EQ(ink[7].substr(10, 10), "...####...");
  EXPECT_EQ(ink[16].substr(10, 10), "...####...");
  EXPECT_EQ(ink[17].substr(10, 10), "..........");
  EXPECT_EQ(InkRows(*bitmap, clRed)[8], std::string(30, '.'));
  EXPECT_EQ(bitmap->Canvas().Font().Name, "Times New Roma");
}

TEST(FittedLabel, ChoosesTheLargestSizeAtWhichWWFits) {
  TBitmap bitmap(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  for (int cell : {20, 14, 8}) {
    canvas.Font().Size = 72;  // far too big: shrinks
    DrawFittedLabel(cell, cell, 0, canvas, "1", 0);
    int size = canvas.Font().Size;
    EXPECT_LE(canvas.TextWidth("WW"), cell - 4) << cell;
    if (size < 20) {
      canvas.Font().Size = size + 1;
      EXPECT_GT(canvas.TextWidth("WW"), cell - 4) << cell;
    }
  }
}

TEST(FittedLabel, KeepsASizeThatAlreadyFitsClosely) {
  TBitmap bitmap(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  DrawFittedLabel(20, 20, 0, canvas, "1", 0);
  // One size below the fitted one still leaves less than 10 pixels spare,
  // so it is kept rather than grown back.
  canvas.Font().Size -= 1;
  int smaller = canvas.Font().Size;
  ASSERT_GT(canvas.TextWidth("WW"), 20 - 10);
  DrawFittedLabel(20, 20, 0, canvas, "1", 0);
  EXPECT_EQ(canvas.Font().Size, smaller);
}

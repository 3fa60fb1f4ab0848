// Bitmaps shown on a screen of two device pixels a pixel: drawing on the
// canvas is done again on a sharp copy at twice the size, while the
// bitmap's own pixels stay those of the 1x picture.
#include <gtest/gtest.h>

#include <functional>

#include "platform/canvas.h"
#include "platform/qt/qtgraphics.h"
#include "support/pixels.h"

namespace {

// The ratio is set before the draw callback runs, so the drawing also reaches the sharp copy at
// twice the size.
std::unique_ptr<TBitmap> Drawn(double ratio, const std::function<void(TCanvas&)>& draw) {
  auto b = FilledBitmap(24, 24, clWhite);
  b->SetPixelRatio(ratio);
  draw(b->Canvas());
  return b;
}

// A flat stone picture as boards make them: a black disc on red, red
// being its transparent colour.
std::unique_ptr<TBitmap> Stone(double ratio) {
  // The ratio is set before the disc is drawn, so a stone of ratio 2 carries its own sharp copy.
  auto stone = FilledBitmap(12, 12, clRed);
  stone->SetPixelRatio(ratio);
  stone->SetTransparent(true);
  stone->SetTransparentColor(clRed);
  stone->Canvas().Brush().Color = clBlack;
  stone->Canvas().Ellipse(1, 1, 11, 11);
  return stone;
}

}  // namespace

TEST(SharpCopy, DrawingIsDoneAgainAtTwiceTheResolution) {
  struct Case {
    const char* what;
    std::function<void(TCanvas&)> draw;
  } cases[] = {
      {"ellipse",
       [](TCanvas& c) {
         c.Brush().Color = clBlack;
         c.Ellipse(2, 2, 22, 22);
       }},
      {"polygon",
       [](TCanvas& c) {
         c.Brush().Color = clBlue;
         const TPoint corners[] = {{12, 1}, {1, 22}, {23, 20}};
         c.Polygon(corners);
       }},
      {"wide line",
       [](TCanvas& c) {
         c.Pen() = {clBlack, 3, psSolid, pmCopy};
         c.MoveTo(2, 3);
         c.LineTo(21, 17);
       }},
      {"text",
       [](TCanvas& c) {
         c.Font().Size = 12;
         c.TextOut(2, 2, "Ag");
       }},
      {"stone", [](TCanvas& c) { c.Draw(5, 6, *Stone(2)); }},
  };
  // Each case is drawn at ratio 2 and at ratio 1: the 1x pixels must match, while the shown image
  // is 48 x 48 with device pixel ratio 2 and holds detail finer than 2 x 2 blocks.
  for (const Case& c : cases) {
    auto sharp = Drawn(2, c.draw);
    auto plain = Drawn(1, c.draw);
    EXPECT_TRUE(SamePixels(*sharp, *plain)) << c.what;
    const QImage& shown = QtShownImage(*sharp);
    EXPECT_EQ(shown.size(), QSize(48, 48)) << c.what;
    EXPECT_EQ(shown.devicePixelRatio(), 2) << c.what;
    EXPECT_TRUE(FinerThanTwoByTwo(*ShownPixels(*sharp))) << c.what;
    // Comparing addresses checks that at ratio 1 the shown image is the bitmap's own image and no
    // copy is kept.
    EXPECT_EQ(&QtShownImage(*plain), &QtImage(*plain)) << c.what;
  }
}

TEST(SharpCopy, AStoneKeepsItsTransparentColourOutAndAPlainPictureIsEnlarged) {
  auto target = Drawn(2, [](TCanvas& c) {
    c.Draw(4, 4, *Stone(2));
    c.Draw(12, 12, *Stone(1));
  });
  auto shown = ShownPixels(*target);
  // InkRows for red gives 48 rows of 48 dots, so neither stone's red background reaches the shown
  // image; device pixel (20, 20) is 1x pixel (10, 10), inside the first stone's disc, which at
  // offset 4 spans 5 to 15.
  EXPECT_EQ(InkRows(*shown, clRed), std::vector<std::string>(48, std::string(48, '.')));
  EXPECT_EQ(shown->Pixel(2 * 10, 2 * 10), clBlack);
  // The stone of one pixel a pixel shows in 2 x 2 squares.
  auto right = std::make_unique<TBitmap>(24, 24);
  // The lower right quarter of the shown image, device pixels 24 to 48, covers 1x pixels 12 to 24,
  // where the ratio-1 stone lies; it is copied out at 24 x 24 and must show only 2 x 2 blocks.
  right->Canvas().CopyRect({0, 0, 24, 24}, shown->Canvas(), {24, 24, 48, 48});
  EXPECT_FALSE(FinerThanTwoByTwo(*right));
}

TEST(SharpCopy, ExclusiveOrTwiceLeavesTheSharpCopyAsItWas) {
  auto b = Drawn(2, [](TCanvas& c) {
    c.Brush().Color = clBlack;
    c.Ellipse(2, 2, 22, 22);
  });
  auto before = ShownPixels(*b);
  TCanvas& c = b->Canvas();
  // Every xor figure is drawn twice with a clear brush, so only outlines are combined, and the
  // second pass must undo the first on the sharp copy.
  for (int i = 0; i < 2; ++i) {
    c.Pen() = {clYellow, 1, psSolid, pmXor};
    c.Brush().Style = bsClear;
    c.Rectangle(3, 3, 15, 17);
    c.MoveTo(1, 20);
    c.LineTo(20, 2);
    c.Pen() = {clRed, 2, psSolid, pmXor};
    c.Rectangle(6, 6, 18, 14);
  }
  EXPECT_TRUE(SamePixels(*ShownPixels(*b), *before));
}

TEST(SharpCopy, PixelsWrittenDirectlyShowEnlargedUntilDrawnAgain) {
  auto b = Drawn(2, [](TCanvas& c) {
    c.Brush().Color = clBlack;
    c.Ellipse(2, 2, 22, 22);
  });
  std::uint8_t* row = b->ScanLine(12);
  // At three bytes a pixel, offset 36 is pixel 12 of row 12; the bytes go blue, green, red.
  row[3 * 12] = 0, row[3 * 12 + 1] = 0, row[3 * 12 + 2] = 255;  // red
  auto shown = ShownPixels(*b);
  EXPECT_FALSE(FinerThanTwoByTwo(*shown));
  // Device pixel (25, 25) is 2 x 12 + 1, inside the 2 x 2 block of the written pixel; a later
  // canvas ellipse brings the finer detail back.
  EXPECT_EQ(shown->Pixel(25, 25), clRed);
  b->Canvas().Brush().Color = clBlue;
  b->Canvas().Ellipse(4, 4, 20, 20);
  EXPECT_TRUE(FinerThanTwoByTwo(*ShownPixels(*b)));
}

TEST(SharpCopy, ARatioOfOneOrBelowKeepsNoCopy) {
  TBitmap b(8, 8);
  for (double ratio : {0.5, 1.0}) {
    b.SetPixelRatio(ratio);
    // Ratios 0.5 and 1.0 both read back as 1 with no copy kept; at 1.5 the sharp size is 8 x 1.5 =
    // 12 on each side.
    EXPECT_EQ(b.PixelRatio(), 1);
    EXPECT_EQ(b.SharpSize(), (TSize{8, 8}));
    EXPECT_EQ(&QtShownImage(b), &QtImage(b));
  }
  b.SetPixelRatio(1.5);
  EXPECT_EQ(b.SharpSize(), (TSize{12, 12}));
  EXPECT_EQ(QtShownImage(b).size(), QSize(12, 12));
}

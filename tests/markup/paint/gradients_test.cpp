#include "markup/paint/gradients.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/pixels.h"

namespace {

int Grey(const TBitmap& b, int x, int y) { return GetRValue(b.Pixel(x, y)); }

}  // namespace

TEST(Gradients, BlackToWhiteTakesOneStepPerLine) {
  // 101 lines from y 0 to 100: line y carries 255 × (y + 1) / 101.
  auto b = FilledBitmap(3, 101, clRed);
  FillGradientRect("#000000;0;#FFFFFF;100", b->Canvas(), {0, 0, 3, 100});
  EXPECT_EQ(Grey(*b, 0, 0), 2);
  EXPECT_EQ(Grey(*b, 2, 50), 128);
  EXPECT_EQ(Grey(*b, 1, 99), 252);
  EXPECT_EQ(b->Pixel(1, 100), clWhite);
  EXPECT_EQ(b->Pixel(0, 0), RGB(2, 2, 2));
}

TEST(Gradients, OnlyTheSpanBetweenTheStopsIsPainted) {
  auto b = FilledBitmap(2, 10, clLime);
  FillGradientBitmap("clRed;50%;clBlue;100%", *b);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(b->Pixel(0, y), clLime) << y;
  // Lines 5 to 10 (six steps); line 10 lies below the bitmap.
  EXPECT_EQ(b->Pixel(1, 5), RGB(255 - 255 / 6, 0, 255 / 6));
  EXPECT_EQ(b->Pixel(0, 9), RGB(255 - 255 * 5 / 6, 0, 255 * 5 / 6));
}

TEST(Gradients, AnInnerStopLineTakesTheNextSegmentsFirstColour) {
  auto b = FilledBitmap(1, 101, clRed);
  FillGradientRect("clBlack;0;clWhite;50;clBlack;100", b->Canvas(), {0, 0, 1, 100});
  EXPECT_EQ(Grey(*b, 0, 49), 255 * 50 / 51);
  EXPECT_EQ(Grey(*b, 0, 50), 255 - 255 / 51);
  EXPECT_EQ(b->Pixel(0, 100), clBlack);
}

TEST(Gradients, ARectangleOfHeightZeroGetsOneLinePerStop) {
  auto b = FilledBitmap(3, 4, clLime);
  FillGradientRect("clRed;0;clBlue;100", b->Canvas(), {0, 2, 3, 2});
  EXPECT_EQ(InkRows(*b, clBlue), (std::vector<std::string>{"...", "...", "###", "..."}));
}

TEST(Gradients, LinesLeaveOutTheirEndAndFollowTheOrientation) {
  auto b = FilledBitmap(6, 4, clWhite);
  FillGradientRect("clRed;0;clRed;50", b->Canvas(), {1, 0, 4, 4});
  EXPECT_EQ(InkRows(*b, clRed), (std::vector<std::string>{".###..", ".###..", ".###..", "......"}));

  auto v = FilledBitmap(4, 4, clWhite);
  DrawGradientLines(v->Canvas(), 1, 0, 1, 1, clBlue, clBlue, 2);
  EXPECT_EQ(InkRows(*v, clBlue), (std::vector<std::string>{"....", "##..", "##..", "...."}));
  DrawGradientLines(v->Canvas(), 0, 0, 3, 2, clRed, clRed, 4);
  DrawGradientLines(v->Canvas(), 0, 3, 2, 0, clRed, clRed, 4);
  EXPECT_EQ(InkRows(*v, clRed), (std::vector<std::string>{"....", "....", "....", "...."}));
}

TEST(Gradients, SystemColoursMixByTheirDrawnValues) {
  auto b = FilledBitmap(2, 3, clWhite);
  FillGradientBitmap("clBtnFace;0;clBtnFace;100", *b);
  EXPECT_EQ(b->Pixel(1, 1), ColorToRGB(clBtnFace));
}

TEST(Gradients, BadStopsAreConversionErrors) {
  auto b = FilledBitmap(2, 2, clWhite);
  for (const char* bad :
       {"clRedd;0;clBlue;100", "clRed;0;clBlue", "clRed;x%;clBlue;100", "red;0;blue;100", "clRed ;0;clBlue;100"}) {
    EXPECT_THROW(FillGradientBitmap(bad, *b), EConvertError) << bad;
  }
  FillGradientBitmap("", *b);
  EXPECT_EQ(InkRows(*b, clWhite), (std::vector<std::string>{"##", "##"}));
}

TEST(Gradients, FarStopsPaintOnlyWhatIsVisible) {
  auto b = FilledBitmap(2, 4, clWhite);
  FillGradientRect("clBlack;-100000000;clBlack;100000000", b->Canvas(), {0, 0, 2, 4});
  EXPECT_EQ(InkRows(*b, clBlack), (std::vector<std::string>{"##", "##", "##", "##"}));
  EXPECT_EQ(b->Canvas().Pen().Color, clBlack);
}

// The back buffer as a window sees it: a copy taken for showing stays as
// it was while drawing goes on.
#include "platform/qt/qtgraphics.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "support/pixels.h"

TEST(QtImage, ACopyTakenForShowingIsNotDrawnOn) {
  auto b = FilledBitmap(6, 6, clWhite);
  TCanvas& c = b->Canvas();
  c.Brush().Color = clRed;
  c.FillRect({0, 0, 2, 2});  // painting has begun
  QImage shown = QtImage(*b);
  c.FillRect({2, 2, 4, 4});
  QImage shownAgain = QtImage(*b);
  c.MoveTo(0, 5);
  c.LineTo(6, 5);
  c.Draw(4, 0, *FilledBitmap(2, 2, clBlue));
  EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::white));
  EXPECT_EQ(shownAgain.pixelColor(0, 5), QColor(Qt::white));
  EXPECT_EQ(shownAgain.pixelColor(5, 0), QColor(Qt::white));
  EXPECT_EQ(b->Pixel(3, 3), clRed);
  EXPECT_EQ(b->Pixel(0, 5), clBlack);
  EXPECT_EQ(b->Pixel(5, 0), clBlue);
  EXPECT_EQ(QtImage(*b).format(), QImage::Format_BGR888);
}

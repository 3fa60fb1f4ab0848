// GIF pictures play into a rectangle of a canvas: frames scaled to it over
// what it held, advancing on the clock's timers and looping.
#include <gtest/gtest.h>

#include "base/service.h"
#include "base/streams.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"
#include "platform/gifimage.h"
#include "platform/pixelbudget.h"
#include "support/gif_writer.h"
#include "support/pixels.h"

namespace {

// 2 x 2, index 0 see-through: a red frame with a clear corner, then blue.
std::string TwoFrames() {
  return GifBytes(2, 2, {clBlack, clRed, clBlue, clLime}, {{{0, 1, 1, 1}, 50}, {{2, 2, 2, 2}, 30}}, 0);
}

}  // namespace

TEST(GifImage, PlaysScaledIntoItsRectangleOverWhatWasThereAndLoops) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  TGIFImage gif;
  TMemoryStream bytes(TwoFrames());
  gif.LoadFromStream(bytes);
  EXPECT_EQ(gif.Width(), 2);
  EXPECT_EQ(gif.Height(), 2);

  auto page = FilledBitmap(10, 10, clWhite);
  gif.Animate(page->Canvas(), {2, 2, 6, 6});
  EXPECT_TRUE(gif.Animating());
  EXPECT_EQ(page->Pixel(2, 2), clWhite);  // the see-through corner, scaled
  EXPECT_EQ(page->Pixel(3, 3), clWhite);
  EXPECT_EQ(page->Pixel(4, 2), clRed);
  EXPECT_EQ(page->Pixel(5, 5), clRed);
  EXPECT_EQ(page->Pixel(6, 6), clWhite);

  clock.Advance(50);
  EXPECT_EQ(page->Pixel(2, 2), clBlue);
  clock.Advance(30);
  EXPECT_EQ(page->Pixel(2, 2), clWhite);
  EXPECT_EQ(page->Pixel(4, 2), clRed);

  gif.StopAnimation();
  clock.Advance(500);
  EXPECT_EQ(page->Pixel(2, 2), clWhite);
}

TEST(GifImage, UnreadableBytesKeepThePictureAndAnEmptyOneDrawsNothing) {
  TGIFImage gif;
  EXPECT_TRUE(gif.Empty());
  auto page = FilledBitmap(4, 4, clWhite);
  gif.Animate(page->Canvas(), {0, 0, 4, 4});
  EXPECT_FALSE(gif.Animating());

  TMemoryStream good(TwoFrames());
  gif.LoadFromStream(good);
  TMemoryStream bad(std::string("GIF89a\x02\x00", 8));
  EXPECT_THROW(gif.LoadFromStream(bad), EInvalidGraphic);
  EXPECT_EQ(gif.Width(), 2);
}

TEST(GifImage, FramesTakeTheirPixelsFromTheBudget) {
  PixelBudget budget(12);
  ScopedService<PixelBudget> installed(budget);
  {
    TGIFImage gif;
    TMemoryStream bytes(TwoFrames());
    gif.LoadFromStream(bytes);
    EXPECT_EQ(budget.Held(), 8);
    // Another copy finds room for its first frame only.
    TGIFImage second;
    TMemoryStream again(TwoFrames());
    second.LoadFromStream(again);
    EXPECT_EQ(budget.Held(), 12);
    // No room for a frame at all: refused, as a picture beyond the limits.
    TGIFImage third;
    TMemoryStream more(TwoFrames());
    EXPECT_THROW(third.LoadFromStream(more), EInvalidGraphic);
    EXPECT_TRUE(third.Empty());
  }
  EXPECT_EQ(budget.Held(), 0);
}

// GIF pictures play into a rectangle of a canvas: frames scaled to it over
// what it held, advancing on the clock's timers and looping.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/workcount.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/drawbudget.h"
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
    EXPECT_EQ(std::make_pair(gif.FrameCount(), gif.FramesCut()), std::make_pair(2, false));
    // Another copy finds room for its first frame only, and says so.
    TGIFImage second;
    TMemoryStream again(TwoFrames());
    second.LoadFromStream(again);
    EXPECT_EQ(budget.Held(), 12);
    EXPECT_EQ(std::make_pair(second.FrameCount(), second.FramesCut()), std::make_pair(1, true));
    // No room for a frame at all: refused, as a picture beyond the limits.
    TGIFImage third;
    TMemoryStream more(TwoFrames());
    EXPECT_THROW(third.LoadFromStream(more), EInvalidGraphic);
    EXPECT_TRUE(third.Empty());
  }
  EXPECT_EQ(budget.Held(), 0);
}

namespace {

// A fake clock that counts the timer events it sends.
struct CountingClock : FakeClock {
  int StartTimer(int intervalMs, std::function<void()> tick) override {
    return FakeClock::StartTimer(intervalMs, [this, tick = std::move(tick)] {
      ++fired;
      tick();
    });
  }
  int fired = 0;
};

}  // namespace

// However many pictures a page plays, their frames take the ticks'
// allowance and no more: twenty pictures of two frames 10 ms apart over a
// whole canvas draw within ten seconds of it, and those that find no room
// wait rather than come back at their delay.
TEST(GifImage, FramesDrawWithinTheTicksAllowance) {
  constexpr std::int64_t kRate = 1'000'000;
  constexpr int kPictures = 20;
  CountingClock clock;
  ScopedService<Clock> useClock(clock);
  DrawBudget budget(limits::kPaintPixels, kRate);
  ScopedService<DrawBudget> installed(budget);
  auto page = FilledBitmap(400, 300, clWhite);
  int changes = 0;
  page->Canvas().OnChange = [&changes] { ++changes; };
  const std::string fast = GifBytes(2, 2, {clBlack, clRed, clBlue, clLime}, {{{1, 1, 1, 1}, 10}, {{2, 2, 2, 2}, 10}});
  std::vector<std::unique_ptr<TGIFImage>> gifs;
  for (int i = 0; i < kPictures; ++i) {
    TMemoryStream bytes(fast);
    gifs.emplace_back(std::make_unique<TGIFImage>())->LoadFromStream(bytes);
    gifs.back()->Animate(page->Canvas(), {0, 0, 400, 300});
  }
  ThreadWorkCount() = {};
  changes = 0;
  for (int tick = 0; tick < 1000; ++tick) clock.Advance(10);
  EXPECT_LE(ThreadWorkCount().PixelsDrawn, static_cast<std::uint64_t>(10 * kRate + limits::kPaintPixels));
  EXPECT_GT(changes, 10);
  EXPECT_LE(changes, (10 * kRate + limits::kPaintPixels) / (TGIFImage::kPassesPerFrame * 400 * 300) + 1);
  EXPECT_LT(clock.fired, 1000);
  for (const auto& gif : gifs) EXPECT_TRUE(gif->Animating());
}

// What lies behind a picture is kept with pixels of the budget: a picture
// whose rectangle finds no room is drawn once and stays.
TEST(GifImage, WhatLiesBehindAPictureTakesItsPixelsFromTheBudget) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  auto page = FilledBitmap(10, 10, clWhite);
  TGIFImage gif;
  TMemoryStream bytes(TwoFrames());
  gif.LoadFromStream(bytes);
  PixelBudget budget(4 * 4);
  ScopedService<PixelBudget> installed(budget);
  // A rectangle reaching far beyond the canvas keeps only what it shows.
  gif.Animate(page->Canvas(), {6, 6, 60000, 60000});
  EXPECT_TRUE(gif.Animating());
  EXPECT_EQ(budget.Held(), 16);
  gif.Animate(page->Canvas(), {0, 0, 8, 8});
  EXPECT_FALSE(gif.Animating());
  EXPECT_EQ(budget.Held(), 0);
  EXPECT_EQ(page->Pixel(4, 0), clRed);
  clock.Advance(50);
  EXPECT_EQ(page->Pixel(4, 0), clRed);
}

// The self-drawn scroll bar: thumb size and scale, zones, steps, drags and
// the auto-repeat on the lent timer.
#include "pageobjects/widgets/selfscrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fakes/fakeclock.h"

namespace {

struct Report {
  int code, pos;
  friend bool operator==(const Report&, const Report&) = default;
};

class ScrollBar : public ::testing::Test {
protected:
  // A vertical bar 16 × 200 over a view of 100 and content of 400: track
  // 168, thumb 42, positions 0 .. 126, 400 / 168 content units a pixel.
  void SetUp() override {
    bar.SetHeight(200);
    bar.SetPageSize(100);
    bar.SetMax(400);
    bar.OnScroll = [this](TselfScrollBar&, std::uint8_t code, int& pos) { reports.push_back({code, pos}); };
  }
  // A press where the point lies, as owners give it: move, then step.
  void ClickAt(int x, int y) {
    bar.MouseMove(x, y);
    bar.Step();
  }

  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  TselfScrollBar bar;
  std::vector<Report> reports;
};

}  // namespace

TEST_F(ScrollBar, ThumbLengthAndScaleFollowViewAndContent) {
  EXPECT_EQ(bar.PageSize(), 42);
  EXPECT_EQ(bar.MaxPosition(), 126);
  EXPECT_DOUBLE_EQ(bar.Scale(), 400.0 / 168);

  // An arrow scrolls the small step, 19 units at first: 8 pixels of the
  // track, 8 × 2.381 rounded; a step smaller than a pixel moves one.
  ClickAt(8, 195);  // the second arrow
  EXPECT_EQ(bar.Position(), 8);
  bar.SetSmallStep(1);
  ClickAt(8, 195);
  EXPECT_EQ(bar.Position(), 9);
  EXPECT_EQ(reports, (std::vector<Report>{{1, 19}, {1, 21}}));
}

TEST_F(ScrollBar, ZonesOfBothOrientations) {
  bar.SetPosition(10);  // thumb from 25 to 67
  struct Case {
    int x, y, zone;
  };
  const Case vertical[] = {
      {8, 8, 0},   {8, 20, 1},   {8, 30, 2}, {8, 66, 2},   {8, 70, 3},  {8, 185, 3},
      {8, 190, 4}, {15, 190, 5}, {0, 8, 5},  {17, 100, 5}, {8, 201, 5},
  };
  for (const Case& c : vertical) EXPECT_EQ(bar.HitTest(c.x, c.y), c.zone) << c.x << "," << c.y;

  bar.SetLeft(100);
  bar.SetTop(50);
  EXPECT_EQ(bar.HitTest(108, 58), 0);  // the bar's place counts

  TselfScrollBar across;
  across.SetVertical(0);
  across.SetWidth(200);
  across.SetPageSize(100);
  across.SetMax(400);
  across.SetPosition(10);
  const Case horizontal[] = {{8, 8, 0}, {20, 8, 1}, {30, 8, 2}, {70, 8, 3}, {190, 15, 4}, {190, 16, 5}};
  for (const Case& c : horizontal) EXPECT_EQ(across.HitTest(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(ScrollBar, StepsOfEveryZoneClampAndStillReport) {
  bar.SetPosition(60);
  ClickAt(8, 195);  // line forward
  ClickAt(8, 8);    // line back
  bar.SetPosition(100);
  ClickAt(8, 185);  // page forward, past the end
  ClickAt(8, 20);   // page back
  ClickAt(8, 120);  // the thumb: no step
  bar.SetPosition(0);
  ClickAt(8, 8);  // line back at the start
  const std::vector<Report> expected = {{1, 162}, {0, 143}, {3, 300}, {2, 200}, {0, 0}};
  EXPECT_EQ(reports, expected);
}

TEST_F(ScrollBar, DraggingTheThumbMovesItWithThePointer) {
  bar.MouseMove(8, 40);
  bar.MouseDown();
  bar.MouseMove(8, 50);
  EXPECT_EQ(bar.Position(), 10);
  EXPECT_EQ(reports, (std::vector<Report>{{4, 24}}));  // 10 × 2.381 rounded
  bar.MouseMove(8, 50);                                // no move, no report
  bar.MouseUp();
  bar.MouseMove(8, 60);  // released: no drag
  EXPECT_EQ(bar.Position(), 10);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScrollBar, HeldArrowRepeatsEvery80msUntilThePointerMoves) {
  bar.SetTimer(std::make_unique<TTimer>());
  bar.MouseMove(8, 195);
  bar.MouseDown();
  clock.Advance(79);
  EXPECT_TRUE(reports.empty());
  clock.Advance(1);
  clock.Advance(160);
  EXPECT_EQ(bar.Position(), 24);
  EXPECT_EQ(reports.size(), 3u);
  bar.MouseMove(8, 196);  // one pixel: the repeat stops
  clock.Advance(400);
  EXPECT_EQ(reports.size(), 3u);
  bar.MouseDown();
  bar.MouseUp();
  clock.Advance(400);
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(ScrollBar, ContentSizeZeroStopsPaintingAndOrientationSwapsSides) {
  const TColor thumb = bar.Bitmap().Pixel(8, 20);
  EXPECT_EQ(thumb, clSilver);
  bar.SetMax(0);
  EXPECT_EQ(bar.Scale(), 0);
  EXPECT_EQ(bar.PageSize(), 0);
  bar.SetPosition(100);  // no scale: the picture stays as it was
  EXPECT_EQ(bar.Bitmap().Pixel(8, 20), clSilver);

  TselfScrollBar fresh;
  fresh.SetVertical(0);
  EXPECT_EQ(fresh.Width(), 100);
  EXPECT_EQ(fresh.Height(), 16);
  EXPECT_EQ(fresh.Bitmap().Width(), 100);
  EXPECT_EQ(fresh.Bitmap().Height(), 16);
}

TEST_F(ScrollBar, ContentWithoutAViewSizeGetsTheDefaultThumb) {
  TselfScrollBar plain;
  plain.SetHeight(200);
  plain.SetMax(300);  // no page size: no division by it
  EXPECT_EQ(plain.PageSize(), 0);
  EXPECT_EQ(plain.MaxPosition(), 168 - 12);
  EXPECT_DOUBLE_EQ(plain.Scale(), 300.0 / 168);
  plain.SetPosition(500);
  EXPECT_EQ(plain.Position(), 156);

  TselfScrollBar tiny;
  tiny.SetHeight(20);  // shorter than its arrows
  tiny.SetPageSize(10);
  tiny.SetMax(100);
  EXPECT_EQ(tiny.Scale(), 0);
}

TEST_F(ScrollBar, ScrollToEndReportsALineForward) {
  bar.ScrollToEnd();
  EXPECT_EQ(bar.Position(), 126);
  EXPECT_EQ(reports, (std::vector<Report>{{1, 300}}));
}

TEST_F(ScrollBar, FittingToARightEdgeKeepsTheThumbsRelativePlace) {
  bar.SetPosition(60);
  // The content doubles: the thumb stands at the same share of it.
  bar.FitRightEdgeKeepingPlace(300, 200, 800);
  EXPECT_TRUE(bar.IsVertical());
  EXPECT_EQ(bar.Left(), 284);
  EXPECT_EQ(bar.Top(), 0);
  EXPECT_EQ(bar.Height(), 200);
  EXPECT_EQ(bar.Max(), 800);
  EXPECT_EQ(bar.PageSize(), 42);
  EXPECT_EQ(bar.Position(), 120);
}

// The pixels one paint may draw, shared by the paints opened inside it,
// and the allowance that timers' ticks draw on as the clock runs.
#include "platform/drawbudget.h"

#include <gtest/gtest.h>

#include "base/service.h"
#include "platform/fakes/fakeclock.h"
#include "platform/timer.h"

TEST(DrawBudget, PaintsInsideAPaintShareItsBudget) {
  DrawBudget budget(100);
  ScopedService<DrawBudget> installed(budget);
  {
    DrawBudget::Paint paint;
    EXPECT_TRUE(budget.Take(60));
    {
      DrawBudget::Paint inner;
      EXPECT_FALSE(budget.Take(50));
      EXPECT_TRUE(budget.Take(40));
    }
    EXPECT_FALSE(budget.Take(1));
  }
  // A new paint starts afresh; outside any, each drawing is a paint of its
  // own.
  DrawBudget::Paint next;
  EXPECT_TRUE(budget.Take(100));
  EXPECT_FALSE(budget.Fits(101));
}

TEST(DrawBudget, TimerTicksDrawOnAnAllowanceThatRefillsWithTheClock) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  // 100 pixels a paint, 10 a millisecond.
  DrawBudget budget(100, 10'000);
  ScopedService<DrawBudget> installed(budget);
  int drawn = 0;
  TTimer timer;
  timer.SetInterval(1);
  timer.SetOnTimer([&] {
    DrawBudget::Paint paint;
    while (budget.Take(1)) ++drawn;
  });
  clock.Advance(1);
  EXPECT_EQ(drawn, 100);
  for (int ms = 0; ms < 50; ++ms) clock.Advance(1);
  EXPECT_EQ(drawn, 100 + 50 * 10);
  // Time without ticks refills up to one paint's budget.
  timer.SetEnabled(false);
  clock.Advance(1000);
  timer.SetEnabled(true);
  clock.Advance(1);
  EXPECT_EQ(drawn, 100 + 50 * 10 + 100);
  // A paint that is no tick has its whole budget.
  DrawBudget::Paint paint;
  EXPECT_TRUE(budget.Take(100));
}

#include "platform/timer.h"

#include <gtest/gtest.h>

#include "platform/fakes/fakeclock.h"

TEST(Timer, FiresOnlyWithIntervalEnabledAndHandler) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  int ticks = 0;
  TTimer t;
  t.SetInterval(100);
  clock.Advance(1000);
  EXPECT_EQ(clock.ActiveTimers(), 0);  // no handler yet
  t.SetOnTimer([&] { ++ticks; });
  clock.Advance(250);
  EXPECT_EQ(ticks, 2);
  t.SetInterval(0);
  clock.Advance(1000);
  EXPECT_EQ(ticks, 2);
  t.SetInterval(50);
  t.SetEnabled(false);
  clock.Advance(1000);
  EXPECT_EQ(ticks, 2);
}

TEST(Timer, HandlerMayStopOrFreeItsTimer) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  int ticks = 0;
  auto t = std::make_unique<TTimer>();
  t->SetInterval(10);
  t->SetOnTimer([&] {
    ++ticks;
    t.reset();
  });
  clock.Advance(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST(Timer, TimersFireInOrderOfDueTime) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  std::string order;
  TTimer a, b;
  a.SetInterval(30);
  b.SetInterval(20);
  a.SetOnTimer([&] { order += 'a'; });
  b.SetOnTimer([&] { order += 'b'; });
  clock.Advance(60);
  EXPECT_EQ(order, "babab");  // 20 b, 30 a, 40 b, then both at 60: the one started first goes first
}

#include "platform/sharedtimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fakes/fakeclock.h"

TEST(SharedTimer, TimersOfAnIntervalTickTogetherOnOneClockTimer) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  std::string order;
  SharedTimer a(10), b(10), c(10), slow(30);
  a.SetOnTimer([&] { order += 'a'; });
  b.SetOnTimer([&] { order += 'b'; });
  c.SetOnTimer([&] { order += 'c'; });
  slow.SetOnTimer([&] { order += 's'; });
  b.SetEnabled(true);
  a.SetEnabled(true);
  slow.SetEnabled(true);
  clock.Advance(5);
  c.SetEnabled(true);  // from the next wake on
  clock.Advance(25);
  EXPECT_EQ(order, "bacbacbacs");
  EXPECT_EQ(clock.ActiveTimers(), 2);

  b.SetEnabled(false);
  c.SetEnabled(false);
  clock.Advance(10);
  EXPECT_EQ(order, "bacbacbacsa");
  a.SetEnabled(false);
  slow.SetEnabled(false);
  EXPECT_EQ(clock.ActiveTimers(), 0);
  EXPECT_EQ(clock.StartedTimers(), 2);
}

// A handler may free or disable itself or the others, and enable new ones:
// those freed or disabled tick no more, those enabled from the next wake.
TEST(SharedTimer, HandlersMayFreeDisableAndEnableTimers) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  std::vector<std::unique_ptr<SharedTimer>> timers;
  std::string order;
  for (char name : std::string("abcd")) {
    timers.push_back(std::make_unique<SharedTimer>(10));
    timers.back()->SetOnTimer([&order, name] { order += name; });
    timers.back()->SetEnabled(true);
  }
  SharedTimer late(10);
  late.SetOnTimer([&] { order += 'l'; });
  timers[1]->SetOnTimer([&] {
    order += 'b';
    timers[1].reset();
    timers[2]->SetEnabled(false);
    late.SetEnabled(true);
  });
  clock.Advance(20);
  EXPECT_EQ(order, "abdadl");
  timers.clear();
  late.SetEnabled(false);
  EXPECT_EQ(clock.ActiveTimers(), 0);
}

// Each clock has its own: a timer ticks on the clock that was current when
// it was enabled.
TEST(SharedTimer, TimersOfOtherClocksTickApart) {
  FakeClock first;
  ScopedService<Clock> useFirst(first);
  int ticks = 0, others = 0;
  SharedTimer a(10);
  a.SetOnTimer([&] { ++ticks; });
  a.SetEnabled(true);
  {
    FakeClock second;
    ScopedService<Clock> useSecond(second);
    SharedTimer b(10);
    b.SetOnTimer([&] { ++others; });
    b.SetEnabled(true);
    second.Advance(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(others, 3);
  }
  first.Advance(20);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(others, 3);
}

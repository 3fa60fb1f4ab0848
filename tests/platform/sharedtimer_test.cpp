#include "platform/sharedtimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/fakes/fakeclock.h"

namespace {

// A handler that writes `name` and has room.
std::function<bool()> Note(std::string& order, char name) {
  return [&order, name] {
    order += name;
    return true;
  };
}

}  // namespace

TEST(SharedTimer, TimersOfAnIntervalTickTogetherOnOneClockTimer) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  std::string order;
  SharedTimer a(10), b(10), c(10), slow(30);
  a.SetOnTimer(Note(order, 'a'));
  b.SetOnTimer(Note(order, 'b'));
  c.SetOnTimer(Note(order, 'c'));
  slow.SetOnTimer(Note(order, 's'));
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
    timers.back()->SetOnTimer(Note(order, name));
    timers.back()->SetEnabled(true);
  }
  SharedTimer late(10);
  late.SetOnTimer(Note(order, 'l'));
  timers[1]->SetOnTimer([&] {
    order += 'b';
    timers[1].reset();
    timers[2]->SetEnabled(false);
    late.SetEnabled(true);
    return true;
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
  a.SetOnTimer([&] {
    ++ticks;
    return true;
  });
  a.SetEnabled(true);
  {
    FakeClock second;
    ScopedService<Clock> useSecond(second);
    SharedTimer b(10);
    b.SetOnTimer([&] {
      ++others;
      return true;
    });
    b.SetEnabled(true);
    second.Advance(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(others, 3);
  }
  first.Advance(20);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(others, 3);
}

// A timer whose work finds no room ends the wake: the others wait with it,
// at the cost of no call each, and the next wake begins with it, so that
// every one of them comes in turn.
TEST(SharedTimer, ATimerWithoutRoomEndsTheWakeAndTheNextBeginsWithIt) {
  FakeClock clock;
  ScopedService<Clock> use(clock);
  std::string order;
  bool room = false;
  SharedTimer a(10), b(10), c(10), d(10);
  a.SetOnTimer(Note(order, 'a'));
  b.SetOnTimer([&] {
    order += 'b';
    return std::exchange(room, true);
  });
  c.SetOnTimer(Note(order, 'c'));
  d.SetOnTimer(Note(order, 'd'));
  for (SharedTimer* timer : {&a, &b, &c, &d}) timer->SetEnabled(true);
  clock.Advance(20);
  EXPECT_EQ(order, "abbcda");

  // It keeps its turn when the timers around it close up.
  order.clear();
  room = false;
  clock.Advance(10);
  EXPECT_EQ(order, "b");
  a.SetEnabled(false);
  c.SetEnabled(false);
  clock.Advance(10);
  EXPECT_EQ(order, "bbd");
}

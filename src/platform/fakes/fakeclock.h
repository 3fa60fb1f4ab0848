#pragma once
// A clock for tests: time moves only when the test advances it, and timers
// fire in order of their due times while it does.
#include <map>

#include "platform/clock.h"

class FakeClock : public Clock {
public:
  std::int64_t NowMs() override { return now_; }
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int handle) override;
  void Sleep(int ms) override { Advance(ms); }

  // Moves time forward by `ms`, firing every timer that falls due.
  void Advance(std::int64_t ms);
  int ActiveTimers() const { return static_cast<int>(timers_.size()); }
  // How many timers were ever started: each start is a registration with
  // the real clock's event loop.
  int StartedTimers() const { return last_; }

private:
  struct Entry {
    int interval;
    std::int64_t due;
    std::function<void()> tick;
  };
  std::map<int, Entry> timers_;
  std::int64_t now_ = 0;
  int last_ = 0;
};

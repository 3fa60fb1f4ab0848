#include "platform/fakes/fakeclock.h"

int FakeClock::StartTimer(int intervalMs, std::function<void()> tick) {
  int handle = ++last_;
  timers_[handle] = Entry{intervalMs, now_ + intervalMs, std::move(tick)};
  return handle;
}

void FakeClock::StopTimer(int handle) { timers_.erase(handle); }

void FakeClock::Advance(std::int64_t ms) {
  const std::int64_t end = now_ + ms;
  for (;;) {
    // The earliest due timer; ties go to the one started first.
    int next = 0;
    std::int64_t due = end + 1;
    for (const auto& [handle, entry] : timers_) {
      if (entry.due < due) {
        due = entry.due;
        next = handle;
      }
    }
    if (next == 0) break;
    now_ = due;
    Entry& e = timers_[next];
    e.due += e.interval;
    auto tick = e.tick;  // the handler may stop or restart its timer
    tick();
  }
  now_ = end;
}

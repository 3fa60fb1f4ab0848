#pragma once
// Timers of one interval that share one clock timer: each wake of it ticks
// every one of them that is enabled, in the order they were enabled, so
// that any number of them costs the reader one wake-up an interval, not one
// each. A timer enabled while the clock timer runs ticks first at its next
// wake, as a timer that kept running would; one enabled while none of its
// interval runs starts the clock timer and ticks one interval later. The
// shared clock timer stops when the last of them is disabled or freed.
//
// A handler answers whether its work found room in what the reader allows
// such work: one that found none ends the wake, for the others would find
// none either, and the next wake begins with it, so that each comes in turn
// while the room is short.
#include <cstddef>
#include <functional>

class Clock;

class SharedTimer {
public:
  explicit SharedTimer(int intervalMs) : interval_(intervalMs) {}
  ~SharedTimer();
  SharedTimer(const SharedTimer&) = delete;
  SharedTimer& operator=(const SharedTimer&) = delete;

  bool Enabled() const { return group_ != nullptr; }
  // Ticks with the timers of its interval on the current clock.
  void SetEnabled(bool on);
  void SetOnTimer(std::function<bool()> handler) { onTimer_ = std::move(handler); }

  // The timers of one interval on one clock, and their clock timer.
  class Group;

private:
  // False when the handler found no room.
  bool Fire();

  const int interval_;
  std::function<bool()> onTimer_;
  Group* group_ = nullptr;
  // This timer's place in its group.
  std::size_t slot_ = 0;
};

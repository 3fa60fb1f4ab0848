#pragma once
// Time and timers for the user-interface thread. The real clock runs on the
// Qt event loop; tests install a FakeClock and advance it by hand.
#include <cstdint>
#include <functional>

#include "base/service.h"

class Clock {
public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start.
  virtual std::int64_t NowMs() = 0;
  // Calls `tick` every `intervalMs` (> 0) until stopped; returns a handle > 0.
  virtual int StartTimer(int intervalMs, std::function<void()> tick) = 0;
  virtual void StopTimer(int handle) = 0;
  // A blocking wait of the system (the fake one only moves its time).
  virtual void Sleep(int ms) = 0;

  // The Qt clock.
  static Clock& Fallback();
};

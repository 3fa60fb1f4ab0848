#pragma once
// A timer with the class library's rules: it fires every Interval
// milliseconds while Enabled, only when Interval > 0 and a handler is set.
// It fires on the user-interface thread through the current clock.
#include <functional>

#include "base/weakref.h"

// The clock's callback holds a TWeakRef, so a timer freed inside its own
// handler is not touched afterwards.
class TTimer : public TWeakTarget {
public:
  TTimer() = default;
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  void SetOnTimer(std::function<void()> handler);

private:
  void Restart();
  void Fire();

  int interval_ = 1000;
  bool enabled_ = true;
  std::function<void()> onTimer_;
  int handle_ = 0;
};

#include "platform/timer.h"

#include "platform/clock.h"

TTimer::~TTimer() {
  if (handle_) Current<Clock>().StopTimer(handle_);
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Restart();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
  onTimer_ = std::move(handler);
  Restart();
}

void TTimer::Restart() {
  if (handle_) {
    Current<Clock>().StopTimer(handle_);
    handle_ = 0;
  }
  if (enabled_ && interval_ > 0 && onTimer_) {
    handle_ = Current<Clock>().StartTimer(interval_, [alive = TWeakRef<TTimer>(this)] {
      if (TTimer* timer = alive.Get()) timer->Fire();
    });
  }
}

void TTimer::Fire() {
  // Copy: the handler may replace itself or free the timer.
  auto handler = onTimer_;
  if (handler) handler();
}

#include "platform/timer.h"

#include "base/setifchanged.h"
#include "platform/clock.h"
#include "platform/drawbudget.h"

TTimer::~TTimer() {
  if (handle_) Current<Clock>().StopTimer(handle_);
}

void TTimer::SetInterval(int ms) {
  if (!SetIfChanged(interval_, ms)) return;
  Restart();
}

void TTimer::SetEnabled(bool on) {
  if (!SetIfChanged(enabled_, on)) return;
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
  DrawBudget::Tick tick;
  if (handler) handler();
}

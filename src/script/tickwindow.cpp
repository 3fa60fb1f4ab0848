#include "script/tickwindow.h"

#include <algorithm>

#include "base/service.h"
#include "platform/clock.h"

std::int64_t TickWindow::Room(std::int64_t wanted) {
  if (steps_ == 0) return wanted;
  const std::int64_t now = Current<Clock>().NowMs();
  // A new window once the last has passed (or the clock went back).
  if (!started_ || now < start_ || now - start_ >= kWindowMs) {
    started_ = true;
    start_ = now;
    spent_ = 0;
  }
  return std::clamp<std::int64_t>(steps_ - spent_, 0, wanted);
}

TickWindow& TickWindow::Fallback() {
  static TickWindow none(0);
  return none;
}

/*
 * Paint and Tick are nesting scopes over the current DrawBudget. Only the outermost Paint resets
 * the pixels drawn, and only the outermost Tick refills the allowance. Take checks a drawing
 * against both before counting it.
 */
#include "platform/drawbudget.h"

#include <algorithm>

#include "base/service.h"
#include "base/workcount.h"
#include "platform/clock.h"

DrawBudget::Paint::Paint() : budget_(Current<DrawBudget>()) {
  if (budget_.depth_++ == 0) budget_.drawn_ = 0;
}

DrawBudget::Paint::~Paint() { --budget_.depth_; }

DrawBudget::Tick::Tick() : budget_(Current<DrawBudget>()) {
  if (budget_.tickDepth_++ > 0) return;
  const std::int64_t now = Current<Clock>().NowMs();
  // The first tick, with refilledAtMs_ still -1, earns nothing and only records the time.
  if (budget_.refilledAtMs_ >= 0 && now > budget_.refilledAtMs_) {
    // The rate is turned into pixels per millisecond by integer division; for example, 5000 per
    // second over 20 ms earns 100 pixels, capped at limit_.
    const std::int64_t earned = (now - budget_.refilledAtMs_) * (budget_.tickRate_ / 1000);
    budget_.allowance_ = std::min(budget_.limit_, budget_.allowance_ + earned);
  }
  budget_.refilledAtMs_ = now;
}

DrawBudget::Tick::~Tick() { --budget_.tickDepth_; }

bool DrawBudget::Take(std::int64_t pixels) {
  if (pixels <= 0) return true;
  // Outside a paint, only this one drawing's size is checked against the limit, and drawn_ is left
  // as it is.
  if (depth_ == 0 ? pixels > limit_ : pixels > limit_ - drawn_) return false;
  if (tickDepth_ > 0 && pixels > allowance_) return false;
  if (depth_ > 0) drawn_ += pixels;
  if (tickDepth_ > 0) allowance_ -= pixels;
  ThreadWorkCount().PixelsDrawn += static_cast<std::uint64_t>(pixels);
  return true;
}

DrawBudget& DrawBudget::Fallback() {
  static DrawBudget budget;
  return budget;
}

#include "platform/drawbudget.h"

#include "base/service.h"
#include "base/workcount.h"

DrawBudget::Paint::Paint() : budget_(Current<DrawBudget>()) {
  if (budget_.depth_++ == 0) budget_.drawn_ = 0;
}

DrawBudget::Paint::~Paint() { --budget_.depth_; }

bool DrawBudget::Take(std::int64_t pixels) {
  if (pixels <= 0) return true;
  if (depth_ == 0 ? pixels > limit_ : pixels > limit_ - drawn_) return false;
  if (depth_ > 0) drawn_ += pixels;
  ThreadWorkCount().PixelsDrawn += static_cast<std::uint64_t>(pixels);
  return true;
}

DrawBudget& DrawBudget::Fallback() {
  static DrawBudget budget;
  return budget;
}

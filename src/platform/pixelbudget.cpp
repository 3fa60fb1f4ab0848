/*
 * Keeps a count of held pixels against a fixed limit without locks, using compare-and-swap, and
 * ties each taking to a lease that gives its pixels back when destroyed. A lease draws from
 * whichever budget Current<PixelBudget>() gives when it is made and remembers it, so the same
 * budget gets the pixels back.
 */
#include "platform/pixelbudget.h"

#include <algorithm>
#include <string>

#include "base/limits/workaccount.h"
#include "base/service.h"
#include "platform/bitmap.h"

bool PixelBudget::Take(std::int64_t pixels) {
  std::int64_t held = held_.load();
  do {
    // Written as pixels > limit_ - held so that no sum can overflow. A failed exchange reloads
    // held, and the check runs again against the newer count.
    if (pixels > limit_ - held) return false;
  } while (!held_.compare_exchange_weak(held, held + pixels));
  return true;
}

void PixelBudget::Give(std::int64_t pixels) { held_ -= pixels; }

std::int64_t PixelBudget::Free() const { return std::max<std::int64_t>(limit_ - Held(), 0); }

PixelBudget& PixelBudget::Fallback() {
  static PixelBudget budget;
  return budget;
}

PixelLease::PixelLease(std::int64_t pixels) {
  // Zero or negative counts take nothing and leave budget_ null, so the destructor gives nothing
  // back.
  if (pixels <= 0) return;
  PixelBudget& budget = Current<PixelBudget>();
  if (!budget.Take(pixels))
    throw EOutOfResources(limits::Refuse("the pixels that the pictures shown may hold together") + ": no room for " +
                          std::to_string(pixels) + " more pixels, the pictures shown hold " +
                          std::to_string(budget.Held()));
  budget_ = &budget;
  pixels_ = pixels;
}

PixelLease::~PixelLease() {
  if (budget_) budget_->Give(pixels_);
}

#pragma once
// The one budget of pixels that the program's bitmaps and decoded pictures
// hold together, over every view, frame and window. Every bitmap takes its
// pixels from it before it allocates them and gives them back when it lets
// them go, so that no number of pictures, page objects, frames or windows
// can claim more memory than the budget allows: a bitmap that does not fit
// stays empty and is drawn as nothing.
#include <atomic>
#include <cstdint>

#include "base/limits/pagelimits.h"

class PixelBudget {
public:
  explicit PixelBudget(std::int64_t limit = limits::kPicturePixels) : limit_(limit) {}
  PixelBudget(const PixelBudget&) = delete;
  PixelBudget& operator=(const PixelBudget&) = delete;

  // Takes `pixels` when they fit; false, taking nothing, when they do not.
  bool Take(std::int64_t pixels);
  void Give(std::int64_t pixels);
  std::int64_t Held() const { return held_.load(); }
  std::int64_t Limit() const { return limit_; }
  // What may still be taken.
  std::int64_t Free() const;

  // The program's budget.
  static PixelBudget& Fallback();

private:
  const std::int64_t limit_;
  std::atomic<std::int64_t> held_{0};
};

// Pixels taken from the budget in use, given back when the lease ends.
class PixelLease {
public:
  PixelLease() = default;
  // Throws EOutOfResources when the pixels do not fit the budget in use.
  explicit PixelLease(std::int64_t pixels);
  ~PixelLease();
  PixelLease(const PixelLease&) = delete;
  PixelLease& operator=(const PixelLease&) = delete;

  std::int64_t Pixels() const { return pixels_; }

private:
  PixelBudget* budget_ = nullptr;
  std::int64_t pixels_ = 0;
};

#pragma once
// The pixels that a page's shapes, boards and self-drawn controls may draw
// in one paint. Each object counts what it draws (its area for every pass
// over its pixels: a drawing program's item, the pass that sets its
// transparency, the copy onto the page) before it draws, and an object
// that does not fit what the paint has left is drawn empty, so that no
// number or size of objects makes a paint take seconds. The view's paint
// is one paint, and so is everything an object draws by itself (a tick of
// its animation, a change a script made), and the loading of a shape's
// drawing.
//
// Timers come back again and again: what is drawn while a timer's tick
// runs also draws on an allowance that refills with the clock, at a rate
// that leaves the reader's core nearly all its time whatever the page's
// timers and animations draw.
#include <cstdint>

#include "base/limits/pagelimits.h"

class DrawBudget {
public:
  explicit DrawBudget(std::int64_t limit = limits::kPaintPixels, std::int64_t tickRate = limits::kTickPixelsPerSecond)
      : limit_(limit), tickRate_(tickRate), allowance_(limit) {}
  DrawBudget(const DrawBudget&) = delete;
  DrawBudget& operator=(const DrawBudget&) = delete;

  // One paint of the budget in use while it lives: the outermost one
  // starts with the whole budget, those opened inside it share it.
  class Paint {
  public:
    Paint();
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

  private:
    DrawBudget& budget_;
  };

  // A timer's tick while it lives: drawings also take from the allowance,
  // which the outermost tick first refills for the time gone by, up to one
  // paint's budget.
  class Tick {
  public:
    Tick();
    ~Tick();
    Tick(const Tick&) = delete;
    Tick& operator=(const Tick&) = delete;

  private:
    DrawBudget& budget_;
  };

  // Counts a drawing of `pixels`; false, counting nothing, when it does
  // not fit what the paint (and in a tick the allowance) has left. Outside
  // any paint a drawing is a paint of its own.
  bool Take(std::int64_t pixels);
  // Whether an object of `pixels` can be drawn at all: one larger is
  // always drawn empty and needs no pixels of its own.
  bool Fits(std::int64_t pixels) const { return pixels <= limit_; }
  std::int64_t Limit() const { return limit_; }

  // The program's budget.
  static DrawBudget& Fallback();

private:
  const std::int64_t limit_;
  const std::int64_t tickRate_;
  std::int64_t drawn_ = 0;
  int depth_ = 0;
  std::int64_t allowance_;
  std::int64_t refilledAtMs_ = -1;
  int tickDepth_ = 0;
};

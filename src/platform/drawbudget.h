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
#include <cstdint>

class DrawBudget {
public:
  // 2^24 pixels: eight screens of 1920 x 1080, far more than the objects
  // a page shows at once, and a paint of a fraction of a second.
  static constexpr std::int64_t kPaintPixels = std::int64_t{1} << 24;

  explicit DrawBudget(std::int64_t limit = kPaintPixels) : limit_(limit) {}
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

  // Counts a drawing of `pixels`; false, counting nothing, when it does
  // not fit what the paint has left. Outside any paint a drawing is a
  // paint of its own.
  bool Take(std::int64_t pixels);
  // Whether an object of `pixels` can be drawn at all: one larger is
  // always drawn empty and needs no pixels of its own.
  bool Fits(std::int64_t pixels) const { return pixels <= limit_; }
  std::int64_t Limit() const { return limit_; }

  // The program's budget.
  static DrawBudget& Fallback();

private:
  const std::int64_t limit_;
  std::int64_t drawn_ = 0;
  int depth_ = 0;
};

#pragma once
// The steps that the recurring work of the whole reader may take together
// in each second: the ticks of every page's and control's timers (with the
// requests they post) and the redraws of self-drawn controls. Each tick and
// redraw has a budget of its own (ScriptWorkScope::TickSteps), but they come
// as often as a page asks: without a share for all of them, a fast timer
// whose every tick stays within its budget would keep a core busy for ever.
// A tick or redraw that finds the second's share spent does not run; the
// next second brings a new share.
#include <cstdint>

class TickWindow {
public:
  // Some hundredths of a second of the steps of a page's scripts in the
  // reader (their assignments reach the page, which the simplest steps of a
  // lone program do not): a timer-driven page keeps well under a tenth of a
  // core, while a clock or an animation ticks in thousands of steps, some
  // tens of times a second.
  static constexpr std::int64_t kWindowSteps = 1'500'000;
  static constexpr std::int64_t kWindowMs = 1000;

  // `steps` a window; 0 gives recurring work no share beyond each budget.
  explicit TickWindow(std::int64_t steps = kWindowSteps) : steps_(steps) {}
  TickWindow(const TickWindow&) = delete;
  TickWindow& operator=(const TickWindow&) = delete;

  // The steps that recurring work may still take in the window of now (by
  // the clock service), at most `wanted`.
  std::int64_t Room(std::int64_t wanted);
  // Notes steps that recurring work took.
  void Spend(std::int64_t steps) { spent_ += steps; }

  // What serves while the reader program has not installed its own
  // (ReaderServices): no share, so that tools and tests that run scripts
  // see each tick's budget only.
  static TickWindow& Fallback();

private:
  const std::int64_t steps_;
  std::int64_t start_ = 0;
  std::int64_t spent_ = 0;
  bool started_ = false;
};

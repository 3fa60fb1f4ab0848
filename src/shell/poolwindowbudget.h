#pragma once
// The one count of the windows that pages make by name, over the pools of
// pop-up and embedded windows and the nested pool of every embedded
// window together. Each such window takes its share before it is made and
// gives it back when it is freed, so that no number of names, pools or
// nested windows makes more windows than the budget allows: a page that
// asks for more gets none.
#include "base/limits/pagelimits.h"

class PoolWindowBudget {
public:
  explicit PoolWindowBudget(int limit = limits::kPoolWindows) : limit_(limit) {}
  PoolWindowBudget(const PoolWindowBudget&) = delete;
  PoolWindowBudget& operator=(const PoolWindowBudget&) = delete;

  // Takes one window's share; false, taking nothing, when none is left.
  bool Take();
  void Give() { --held_; }
  int Held() const { return held_; }
  int Limit() const { return limit_; }

  // The reader's budget.
  static PoolWindowBudget& Fallback();

private:
  const int limit_;
  int held_ = 0;
};

// One window's share of the budget in use, given back when it ends.
class PoolWindowLease {
public:
  PoolWindowLease() = default;
  ~PoolWindowLease();
  PoolWindowLease(const PoolWindowLease&) = delete;
  PoolWindowLease& operator=(const PoolWindowLease&) = delete;

  // Takes a share; false when the budget has none left.
  bool Take();

private:
  PoolWindowBudget* budget_ = nullptr;
};

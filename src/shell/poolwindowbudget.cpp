/*
 * Counts windows made by name against one limit, and ties each share to a lease that gives it
 * back.
 */
#include "shell/poolwindowbudget.h"

#include "base/limits/workaccount.h"
#include "base/service.h"

bool PoolWindowBudget::Take() {
  if (held_ >= limit_) return false;
  ++held_;
  return true;
}

PoolWindowBudget& PoolWindowBudget::Fallback() {
  static PoolWindowBudget budget;
  return budget;
}

PoolWindowLease::~PoolWindowLease() {
  if (budget_) budget_->Give();
}

// A lease holds at most one share: a second Take on the same lease succeeds without taking
// another.
bool PoolWindowLease::Take() {
  if (budget_) return true;
  PoolWindowBudget& budget = Current<PoolWindowBudget>();
  if (!budget.Take()) {
    limits::Refuse("the windows that pages may make by name");
    return false;
  }
  budget_ = &budget;
  return true;
}

#include "script/stepbudget.h"

#include <algorithm>

#include "base/service.h"
#include "base/settings.h"
#include "script/programbody.h"
#include "script/tickwindow.h"

namespace {

thread_local StepBudget* current = nullptr;
thread_local std::uint64_t currentWork = 0;
thread_local std::uint64_t worksBegun = 0;

}  // namespace

ScriptWorkScope::ScriptWorkScope(std::int64_t steps) : budget_{0, steps}, outermost_(current == nullptr) {
  if (outermost_) {
    current = &budget_;
    currentWork = ++worksBegun;
  }
}

ScriptWorkScope::ScriptWorkScope(Recurring) : ScriptWorkScope(TickSteps()) {
  if (!outermost_) return;
  recurring_ = true;
  const std::int64_t room = Service<TickWindow>::Current().Room(budget_.limit);
  allowed_ = room > 0;
  cut_ = room < budget_.limit;
  budget_.limit = std::max<std::int64_t>(room, 1);
}

ScriptWorkScope::~ScriptWorkScope() {
  if (!outermost_) return;
  current = nullptr;
  currentWork = 0;
  if (recurring_) Service<TickWindow>::Current().Spend(std::min(budget_.spent, budget_.limit));
}

StepBudget* ScriptWorkScope::Current() { return current; }

std::uint64_t ScriptWorkScope::CurrentWork() { return currentWork; }

bool ScriptWorkScope::Exhausted() const {
  return outermost_ ? budget_.exhausted && !cut_ : current && current->exhausted;
}

bool ScriptWorkScope::Pay(std::int64_t steps) {
  if (!current || current->limit == 0) return true;
  if (current->spent + steps > current->limit) {
    current->exhausted = true;
    return false;
  }
  current->spent += steps;
  return true;
}

std::int64_t ScriptWorkScope::RequestSteps() {
  return std::max(0, settings::GetInt(TProgramBody::kStepBudgetSetting, TProgramBody::kDefaultStepBudget));
}

std::int64_t ScriptWorkScope::TickSteps() {
  const std::int64_t request = RequestSteps();
  return request == 0 ? kTickSteps : std::max<std::int64_t>(1, std::min(request / kTickShare, kTickSteps));
}

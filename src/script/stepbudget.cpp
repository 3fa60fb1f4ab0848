#include "script/stepbudget.h"

#include <algorithm>

#include "base/settings.h"
#include "script/programbody.h"

namespace {

thread_local StepBudget* current = nullptr;

}  // namespace

ScriptWorkScope::ScriptWorkScope(std::int64_t steps) : budget_{0, steps}, outermost_(current == nullptr) {
  if (outermost_) current = &budget_;
}

ScriptWorkScope::~ScriptWorkScope() {
  if (outermost_) current = nullptr;
}

StepBudget* ScriptWorkScope::Current() { return current; }

bool ScriptWorkScope::Exhausted() const { return outermost_ ? budget_.exhausted : current && current->exhausted; }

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

/*
 * Opens or joins the limits::WorkAccount that script work is charged to. Each constructor first
 * looks for an account already open and only joins it. Otherwise it makes a new account tied to
 * the reader's shares, stamps the clock time, and makes the account current through an
 * AccountScope until the destructor. Recurring and outside accounts are capped by the share's room
 * this second and charge what they spent back to that share on close.
 */
#include "script/stepbudget.h"

#include <algorithm>
#include <memory>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/settings.h"
#include "platform/clock.h"

namespace {

using limits::WorkAccount;

limits::AccountRef newAccount(WorkAccount::Kind kind, std::int64_t steps) {
  limits::ReaderShares& shares = Current<limits::ReaderShares>();
  // The new account is bound to the reader's shares and their WrittenOfWork.
  return std::make_shared<WorkAccount>(kind, steps, shares.WrittenOfWork, shares);
}

limits::AccountRef openAccount() {
  WorkAccount* open = limits::Current();
  // shared_from_this gives the scope shared ownership of the already-open account.
  return open ? open->shared_from_this() : nullptr;
}

}  // namespace

ScriptWorkScope::ScriptWorkScope(std::int64_t steps) : account_(openAccount()) {
  // A joined scope leaves opened_ false, so the destructor settles nothing and Allowed stays true.
  if (account_) return;
  account_ = newAccount(WorkAccount::Kind::Once, steps);
  opened_ = true;
  // The time is stamped before the account becomes current.
  account_->SetNowMs(::Current<Clock>().NowMs());
  open_.emplace(account_);
}

ScriptWorkScope::ScriptWorkScope(Recurring) : account_(openAccount()) {
  if (account_) return;
  account_ = newAccount(WorkAccount::Kind::Recurring, TickSteps());
  OpenShared(account_->Shares().RecurringSteps);
}

ScriptWorkScope::ScriptWorkScope(limits::AccountRef posted, std::int64_t steps, WorkAccount::Kind fresh)
    : account_(std::move(posted)) {
  if (!account_) account_ = newAccount(fresh, steps);
  if (account_->Type() == WorkAccount::Kind::Recurring) {
    OpenShared(account_->Shares().RecurringSteps);
    return;
  }
  if (account_->Type() == WorkAccount::Kind::Outside) {
    OpenShared(account_->Shares().OutsideSteps);
    return;
  }
  opened_ = true;
  // Once-off work may run unless its account is already spent.
  allowed_ = !account_->Spent();
  account_->SetNowMs(::Current<Clock>().NowMs());
  open_.emplace(account_);
}

void ScriptWorkScope::OpenShared(limits::RateWindow& share) {
  opened_ = true;
  account_->SetNowMs(::Current<Clock>().NowMs());
  StepBudget& steps = account_->Steps;
  spentAtOpen_ = steps.spent;
  const std::int64_t left = std::max<std::int64_t>(steps.limit - steps.spent, 0);
  const std::int64_t room = share.Room(account_->NowMs(), left);
  allowed_ = room > 0 && !account_->Spent();
  // Room below the steps left lowers the limit and marks the cut. For example, limit 1000, spent
  // 200 and room 300 give a limit of 500, and running out there is not counted as exhausting the
  // account.
  if (room < left) {
    steps.cut = true;
    steps.limit = steps.spent + room;
  }
  open_.emplace(account_);
}

ScriptWorkScope::~ScriptWorkScope() {
  if (!opened_) return;
  // The account scope is closed first, and only then are the steps settled.
  open_.reset();
  StepBudget& steps = account_->Steps;
  // The steps spent since opening, capped at the limit, are charged. For example, spent 520, limit
  // 500 and 200 at open charge 300.
  const std::int64_t spent = std::max<std::int64_t>(std::min(steps.spent, steps.limit) - spentAtOpen_, 0);
  if (account_->Type() == WorkAccount::Kind::Recurring) account_->Shares().RecurringSteps.Spend(spent);
  if (account_->Type() == WorkAccount::Kind::Outside) account_->Shares().OutsideSteps.Spend(spent);
  if (Exhausted()) account_->NoteSpent();
}

StepBudget* ScriptWorkScope::Current() {
  WorkAccount* open = limits::Current();
  return open ? &open->Steps : nullptr;
}

bool ScriptWorkScope::Exhausted() const {
  if (!opened_) return account_->Spent();
  return account_->Refused() || (account_->Steps.exhausted && !account_->Steps.cut);
}

std::int64_t ScriptWorkScope::RequestSteps() {
  // A negative setting counts as 0.
  return std::max(0, settings::GetInt(limits::kWorkStepsSetting, static_cast<int>(limits::kWorkSteps)));
}

std::int64_t ScriptWorkScope::TickSteps() {
  const std::int64_t request = RequestSteps();
  // A request of 0 gives kTickSteps. Otherwise the result is a kTickShareOfWork-th of the request,
  // capped at kTickSteps and never below 1.
  return request == 0 ? limits::kTickSteps
                      : std::max<std::int64_t>(1, std::min(request / limits::kTickShareOfWork, limits::kTickSteps));
}

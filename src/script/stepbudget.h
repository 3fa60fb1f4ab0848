#pragma once
// Opening the account of a piece of page work for the scripts it runs
// (base/limits/workaccount.h): a new piece of work with its steps, one tick
// of a timer or one redraw, or work that page work posted, run on the
// account it took along. Every call from the host also has a bound of its
// own (TProgramBody::SetStepLimit); the account gives every call made while
// it is open, in any program, one budget to share, so that many blocks,
// programs or posts cannot each spend a full budget.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "base/limits/workaccount.h"

using StepBudget = limits::StepBudget;

class ScriptWorkScope {
public:
  // A new piece of work of `steps` (0: no bound) for the calls until the
  // scope ends. A scope opened inside open work adds nothing: the open
  // account holds for the whole piece of work.
  explicit ScriptWorkScope(std::int64_t steps);
  // A piece of work that the reader does again and again: one tick of a
  // timer or one redraw, with a tick's budget (TickSteps) within what the
  // reader's recurring work may still take this second. Inside open work
  // it adds nothing.
  enum Recurring { kRecurring };
  explicit ScriptWorkScope(Recurring);
  // Work that page work posted, run on the account it took along, whatever
  // is open; a null account (posted from outside page work) is a new piece
  // of work of `steps` and of the kind `fresh` (an outside event, or work a
  // click or the host asked for). Recurring and outside work take their
  // steps from the second's share again when they run.
  ScriptWorkScope(limits::AccountRef posted, std::int64_t steps,
                  limits::WorkAccount::Kind fresh = limits::WorkAccount::Kind::Once);
  ~ScriptWorkScope();
  ScriptWorkScope(const ScriptWorkScope&) = delete;
  ScriptWorkScope& operator=(const ScriptWorkScope&) = delete;

  // The steps of the open account; null when none is open.
  static StepBudget* Current();
  // False when the work must not run: its account is spent (refused, or
  // past its steps), or it is recurring work that finds the second's share
  // spent (it is skipped, not stopped).
  bool Allowed() const { return allowed_; }
  // An outside event that finds the second's share spent: it must not run
  // now, and runs when the share comes back.
  bool Waits() const {
    return !allowed_ && account_->Type() == limits::WorkAccount::Kind::Outside && !account_->Spent();
  }
  // Whether the account this scope opened ran out, the whole of its own:
  // recurring work whose budget the second's share cut short ran out of
  // that share, not of a tick's budget. Inside open work: whether that ran
  // out.
  bool Exhausted() const;
  // The account of the work, open or joined.
  const limits::AccountRef& Account() const { return account_; }
  // What to do once the account this scope opened is spent, by this scope
  // or by work it posted (stop the timer whose tick it is); nothing for an
  // account it joined.
  void OnSpent(std::function<void()> spent) {
    if (opened_) account_->OnSpent = std::move(spent);
  }
  // Other work that scripts set going (laying out a text they load into a
  // nested document) paid from the open account in steps: false, paying
  // nothing, when it cannot pay them all. Outside any work the work is
  // done.
  static bool Pay(std::int64_t steps) { return limits::Charge(steps); }

  // The steps of a piece of work a page or the user asked for (a page
  // load, a request, a script event): the setting limits::kWorkStepsSetting,
  // else limits::kWorkSteps.
  static std::int64_t RequestSteps();
  // The steps of one tick of a page's timer or one redraw of a page object
  // (limits::kTickSteps, at most a limits::kTickShareOfWork-th of
  // RequestSteps).
  static std::int64_t TickSteps();

private:
  // Opens recurring or outside work within what the reader's `share` has
  // room for this second.
  void OpenShared(limits::RateWindow& share);

  limits::AccountRef account_;
  bool opened_ = false;  // this scope opened the account (not joined it)
  bool allowed_ = true;
  std::int64_t spentAtOpen_ = 0;
  std::optional<limits::AccountScope> open_;
};

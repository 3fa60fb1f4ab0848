#pragma once
// The steps that the scripts of one piece of the reader's work may run
// together. Every call from the host has a budget of its own (see
// TProgramBody::SetStepLimit); a scope of work (loading a page with all its
// script blocks, one tick of a timer, one redraw) also gives every call
// made while it lasts, in any program, one budget to share, so that many
// blocks or many programs cannot each spend a full budget.
#include <cstdint>

struct StepBudget {
  std::int64_t spent = 0;
  std::int64_t limit = 0;  // 0: no limit
  bool exhausted = false;  // some work was refused or stopped for want of steps
};

class ScriptWorkScope {
public:
  // A budget of `steps` (0: no limit) for the calls until the scope ends.
  // A scope opened inside another adds nothing: the outer one's budget
  // holds for the whole piece of work.
  explicit ScriptWorkScope(std::int64_t steps);
  // A piece of work that the reader does again and again: one tick of a
  // timer or one redraw, with a tick's budget (TickSteps) within what the
  // reader's recurring work may still take this second (tickwindow.h).
  enum Recurring { kRecurring };
  explicit ScriptWorkScope(Recurring);
  ~ScriptWorkScope();
  ScriptWorkScope(const ScriptWorkScope&) = delete;
  ScriptWorkScope& operator=(const ScriptWorkScope&) = delete;

  // The budget of the outermost open scope; null when none is open.
  static StepBudget* Current();
  // A number that names the piece of work of the outermost open scope,
  // never given to another; 0 when none is open. What is kept for one
  // piece of work (a member read again) is known by it.
  static std::uint64_t CurrentWork();
  // False for recurring work that finds the second's share spent: it must
  // not run then (it is skipped, not stopped).
  bool Allowed() const { return allowed_; }
  // Whether the budget this scope shares ran out, the whole of its own:
  // recurring work whose budget the second's share cut short ran out of
  // that share, not of a tick's budget.
  bool Exhausted() const;
  // Other work that scripts set going (laying out a text they load into a
  // nested document) paid from the open scope's budget in steps: false,
  // paying nothing, when the budget cannot pay them all. Outside any scope
  // the work is done.
  static bool Pay(std::int64_t steps);

  // The budget of a piece of work a page or the user asked for (a page
  // load, a request, a script event): the setting
  // TProgramBody::kStepBudgetSetting, else its default.
  static std::int64_t RequestSteps();
  // The budget of one tick of a page's timer or one redraw of a page
  // object. Ticks and redraws come again and again, so each must leave the
  // reader time to draw and take input in between: this is a few hundredths
  // of a second of the simplest steps, below the share of a second that all
  // recurring work has (tickwindow.h), while a clock or an animation does
  // its tick in a few thousand. A lower RequestSteps lowers it alike: it is
  // at most a kTickShare-th of that.
  static constexpr std::int64_t kTickSteps = 1'000'000;
  static constexpr std::int64_t kTickShare = 50;
  static std::int64_t TickSteps();

private:
  StepBudget budget_;
  bool outermost_;
  bool recurring_ = false;
  bool allowed_ = true;
  bool cut_ = false;  // the limit is the second's share, below a tick's budget
};

#include "viewer/scripting/timerlist.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/messagenames.h"
#include "platform/eventguard.h"
#include "script/stepbudget.h"

namespace {

constexpr int kDefaultInterval = 1000;

// A running timer's share counts its ticks in a thousand seconds, so that a
// slow timer counts too.
constexpr std::int64_t kShareSeconds = 1000;
constexpr std::int64_t kTicksShared = limits::kTimerTicksPerSecond * kShareSeconds;

// The shares that the running timers of every registry hold together.
std::int64_t& ticksHeld() {
  static std::int64_t held = 0;
  return held;
}

std::int64_t shareOf(int interval) {
  // A timer without an interval never ticks.
  if (interval <= 0) return 0;
  return (kShareSeconds * 1000 + interval - 1) / interval;
}

}  // namespace

TSingleTimer::TSingleTimer() {
  timer_.SetEnabled(false);
  timer_.SetInterval(kDefaultInterval);
  timer_.SetOnTimer([this] { Tick(); });
}

TSingleTimer::~TSingleTimer() {
  Stop();
  Command.clear();
}

bool TSingleTimer::HoldTicks(int Interval) {
  const std::int64_t share = shareOf(Interval);
  std::int64_t& held = ticksHeld();
  if (held - ticksHeld_ + share > kTicksShared) {
    limits::Refuse("the ticks a second that running timers may ask for");
    return false;
  }
  held += share - ticksHeld_;
  ticksHeld_ = share;
  return true;
}

void TSingleTimer::SetInterval(int Milliseconds) {
  const int interval = Milliseconds > 0 ? std::max(Milliseconds, limits::kTimerIntervalMs) : Milliseconds;
  if (Enabled() && !HoldTicks(interval)) return;
  timer_.SetInterval(interval);
}

void TSingleTimer::Start() {
  if (Enabled() || !HoldTicks(Interval())) return;
  rights_.Start();
  timer_.SetEnabled(true);
}

void TSingleTimer::Stop() {
  timer_.SetEnabled(false);
  ticksHeld() -= ticksHeld_;
  ticksHeld_ = 0;
}

void TSingleTimer::Tick() {
  if (!OnCommand || Command.empty()) return;
  std::string command = Command;
  // Ticks come again and again: the scripts of one, with all it posts,
  // share a small budget, and a timer whose tick runs out of it (or is
  // refused something) stops, since it would at every tick. A tick that
  // finds the reader's share for recurring work spent is skipped.
  ScriptWorkScope budget(ScriptWorkScope::kRecurring);
  if (!budget.Allowed()) return;
  budget.OnSpent([alive = TWeakRef<TSingleTimer>(this)] {
    if (TSingleTimer* timer = alive.Get()) timer->Stop();
  });
  const SentRights sent(rights_.Held());
  // A tick comes from the event loop: what the owner's handler throws ends there.
  RunDroppingErrors([&] { OnCommand(command); });
}

TSingleTimer* TTimerList::Find(const std::string& name) const {
  const auto place = places_.find(name);
  return place == places_.end() ? nullptr : timers_[place->second].get();
}

std::int64_t TTimerList::EntryBytes(const TSingleTimer& Timer) {
  // The name is kept twice: in the timer and as its place's key.
  return sizeof(TSingleTimer) + 2 * HeldBytes(Timer.Name) + HeldBytes(Timer.Command);
}

bool TTimerList::AddTimer(std::unique_ptr<TSingleTimer> Timer) {
  if (const auto place = places_.find(Timer->Name); place != places_.end()) {
    std::unique_ptr<TSingleTimer>& older = timers_[place->second];
    held_.Resize(held_.Bytes() - EntryBytes(*older) + EntryBytes(*Timer));
    older = std::move(Timer);
    return true;
  }
  if (Count() >= limits::kTimersOfRegistry) {
    limits::Refuse("the timers a registry may hold");
    return false;
  }
  held_.Resize(held_.Bytes() + EntryBytes(*Timer));
  places_.emplace(Timer->Name, timers_.size());
  timers_.push_back(std::move(Timer));
  return true;
}

bool TTimerList::StartTimer(const std::string& Name) {
  TSingleTimer* timer = Find(Name);
  if (timer) timer->Start();
  return timer != nullptr;
}

bool TTimerList::StopTimer(const std::string& Name) {
  TSingleTimer* timer = Find(Name);
  if (timer) timer->Stop();
  return timer != nullptr;
}

bool TTimerList::SetTimerInterval(const std::string& Name, int Milliseconds) {
  TSingleTimer* timer = Find(Name);
  if (timer) timer->SetInterval(Milliseconds);
  return timer != nullptr;
}

void TTimerList::Clear() {
  timers_.clear();
  places_.clear();
  held_.Resize(0);
}

std::optional<std::string> TimerRequest(const std::string& Command) {
  using messagenames::RunLink;
  if (!gbk::upper(Command).starts_with(RunLink)) return std::nullopt;
  return messagenames::RunScript(Command.substr(RunLink.size()));
}

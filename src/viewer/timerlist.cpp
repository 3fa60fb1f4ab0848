/*
 * Drives the scripts' named timers. Each TSingleTimer wraps a platform timer whose ticks hand its
 * command to OnCommand, and TTimerList finds timers by exact, case-sensitive name and passes
 * start, stop and interval calls on to them.
 */
#include "viewer/timerlist.h"

#include <algorithm>

#include "platform/eventguard.h"

namespace {

constexpr int kDefaultInterval = 1000;

}  // namespace

TSingleTimer::TSingleTimer() {
  timer_.SetEnabled(false);
  timer_.SetInterval(kDefaultInterval);
  // The callback captures this, which is why the destructor disables the timer before the object
  // goes.
  timer_.SetOnTimer([this] { Tick(); });
}

TSingleTimer::~TSingleTimer() {
  timer_.SetEnabled(false);
  Command.clear();
}

void TSingleTimer::Tick() {
  if (!OnCommand || Command.empty()) return;
  // Copied because the handler may replace or free this timer while it runs; an AddTimer with the
  // same name erases it.
  std::string command = Command;
  // A tick comes from the event loop: what the owner's handler throws ends there.
  RunDroppingErrors([&] { OnCommand(command); });
}

TSingleTimer* TTimerList::Find(const std::string& name) const {
  for (const auto& timer : timers_)
    if (timer->Name == name) return timer.get();
  return nullptr;
}

bool TTimerList::AddTimer(std::unique_ptr<TSingleTimer> Timer) {
  // A timer of the same name is erased before the new one is appended, so names stay unique; its
  // destructor stops it.
  std::erase_if(timers_, [&](const auto& timer) { return timer->Name == Timer->Name; });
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

// Each destructor disables its timer, so none ticks afterwards.
void TTimerList::Clear() { timers_.clear(); }
